#pragma once

#include "gorvik/platform/base/KEPString.h"

/// The host's display of how far a long operation has come.
class KEP_EXPORT KEPZOLProgressBar {
public:
    virtual ~KEPZOLProgressBar() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// False when the user asks for the operation to stop. The message may be null.
    virtual bool SetProgress(double done, double total, int step, const KEPUnicodeString* message) = 0;
};

/// What a long operation reports to. It stands for a range of its parent's work, or of the whole work.
class KEP_EXPORT KEPProgressCallback {
public:
    KEPProgressCallback(KEPProgressCallback* parent, double start, double end)
        : _parent(parent), _start(start), _end(end)
    {}
    KEPProgressCallback(const KEPProgressCallback&) = delete;
    KEPProgressCallback& operator=(const KEPProgressCallback&) = delete;
    virtual ~KEPProgressCallback() = default;

    /// False when the operation is to stop.
    virtual bool SetProgress(double done, double total) = 0;

    KEPProgressCallback* GetParent() const { return _parent; }
    double GetStart() const { return _start; }
    double GetEnd() const { return _end; }

private:
    KEPProgressCallback* _parent;
    double _start;
    double _end;
};

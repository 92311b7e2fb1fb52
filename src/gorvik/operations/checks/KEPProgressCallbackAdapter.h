#pragma once

#include "gorvik/platform/io/KEPProgress.h"

/// Shows an operation's progress on a bar, which runs for as long as the adapter lives.
class KEP_EXPORT KEPProgressCallbackAdapter final : public KEPProgressCallback {
public:
    explicit KEPProgressCallbackAdapter(KEPZOLProgressBar& bar) : KEPProgressCallback(nullptr, 0, WholeWork), _bar(bar)
    {
        _bar.Start();
    }
    ~KEPProgressCallbackAdapter() override { _bar.Stop(); }

    bool SetProgress(double done, double total) override { return _bar.SetProgress(done, total, 0, nullptr); }

private:
    static constexpr double WholeWork = 100;

    KEPZOLProgressBar& _bar;
};

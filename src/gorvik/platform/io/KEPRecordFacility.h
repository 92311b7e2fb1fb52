#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/base/KEPString.h"

// The host's record and replay facility, as operators see it. Each kind of operator takes part under a name of its
// own. Until a host installs a handler, nothing is monitored and nothing is played back.

enum KEPechCode : unsigned int {
    eKEPechCreation = 0x1000000,
    eKEPechDestruction = 0x2000000,
    eKEPechRecording = 0x8000000,
    eKEPechAttach = 0x80000000,
};

/// What the facility attaches to an operator in order to drive it.
class KEP_EXPORT KEPechExt : public KEPRefCounted {
public:
    static constexpr int ActiveState = 0;
    static constexpr int DetachedState = 2;

    /// Hands the extension the operator that it is to drive.
    virtual void Attach(void* /*object*/, KEPechCode /*code*/) {}
    virtual void ChangeComponentState(int /*from*/, int /*to*/, void* /*context*/) {}

    static void OverloadInvokeChangeComponentState(KEPechExt* extension, int from, int to, void* context);
};

/// Where operators ask the host's facility whether they are monitored or played back, and where a host installs it.
class KEP_EXPORT KEPechHandle {
public:
    /// The facility itself, which a host or a test provides.
    class KEP_EXPORT Handler {
    public:
        virtual ~Handler() = default;

        /// 0 when that event of that kind of operator is monitored.
        virtual int IsMonitoringEnabled(const KEPString& name, KEPechCode code) = 0;
        virtual void ManageBehavior(const KEPString& name, KEPechCode code, void* object, KEPechExt* extension,
                                    void* context) = 0;
        /// Whether a recording of the polyhedral operators is being played back.
        virtual bool IsPlayBackActivated() { return false; }
        /// A new extension that plays back that kind of operator, or null.
        virtual KEPechExt* NewBehavior(const KEPString& /*name*/) { return nullptr; }
    };

    /// The handler stays the caller's and may be null. Answers the previous one.
    static Handler* SetHandler(Handler* handler);

    /// 0 for enabled.
    static int IsMonitoringEnabled(const KEPString& name, KEPechCode code);
    static void ManageBehavior(const KEPString& name, KEPechCode code, void* object, KEPechExt* extension,
                               void* context);
    /// Whether operators of that name are being played back. One that is being recorded is not.
    static bool IsPlayingBack(const KEPString& name);
    /// A new extension that plays back that kind of operator, or null.
    static KEPechExt* NewBehavior(const KEPString& name);
};

/// An operator's part in the facility, from the end of its constructor to the start of its destructor.
class KEP_EXPORT KEPechParticipant {
public:
    explicit KEPechParticipant(const char* name) : _name(name) {}
    KEPechParticipant(const KEPechParticipant&) = delete;
    KEPechParticipant& operator=(const KEPechParticipant&) = delete;

    /// Announces the operator. The facility may set an observer on it meanwhile.
    void Join(void* object);
    /// True when the operator's observer is the facility's, which the operator must then delete.
    [[nodiscard]] bool Leave();

private:
    const char* _name;
    KEPRef<KEPechExt> _extension;
};

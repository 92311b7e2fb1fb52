/*
 * Routes operators' announcements and questions to one process-wide handler, held in an atomic
 * pointer that starts null. Each static call of KEPechHandle loads the pointer once, so its null
 * test and its use see the same handler. KEPechParticipant builds on these calls: Join announces
 * the operator and attaches an extension during playback, and Leave releases that extension.
 */
#include "gorvik/platform/io/KEPRecordFacility.h"

namespace {

constinit std::atomic<KEPechHandle::Handler*> currentHandler = nullptr;

} // namespace

void KEPechExt::OverloadInvokeChangeComponentState(KEPechExt* extension, int from, int to, void* context)
{
    if (extension)
        extension->ChangeComponentState(from, to, context);
}

KEPechHandle::Handler* KEPechHandle::SetHandler(Handler* handler)
{
    // A call that loaded the old handler before the swap may still be using it, so its owner must
    // keep it alive until such calls have ended.
    return currentHandler.exchange(handler);
}

int KEPechHandle::IsMonitoringEnabled(const KEPString& name, KEPechCode code)
{
    Handler* handler = currentHandler.load();
    return handler ? handler->IsMonitoringEnabled(name, code) : 1;
}

void KEPechHandle::ManageBehavior(const KEPString& name, KEPechCode code, void* object, KEPechExt* extension,
                                  void* context)
{
    if (Handler* handler = currentHandler.load())
        handler->ManageBehavior(name, code, object, extension, context);
}

bool KEPechHandle::IsPlayingBack(const KEPString& name)
{
    Handler* handler = currentHandler.load();
    // Since 0 means enabled, a nonzero answer for recording says that this name is not being
    // recorded.
    return handler && handler->IsMonitoringEnabled(name, eKEPechRecording) != 0 && handler->IsPlayBackActivated();
}

KEPechExt* KEPechHandle::NewBehavior(const KEPString& name)
{
    Handler* handler = currentHandler.load();
    return handler ? handler->NewBehavior(name) : nullptr;
}

// Both test for a handler first: without one they make no string, so a destructor that leaves cannot throw.

void KEPechParticipant::Join(void* object)
{
    if (!currentHandler.load())
        return;
    if (KEPechHandle::IsMonitoringEnabled(_name, eKEPechCreation) == 0)
        KEPechHandle::ManageBehavior(_name, eKEPechAttach, object, nullptr, nullptr);
    // Playback comes after the announcement, and NewBehavior may answer null, hence the separate
    // test before Attach.
    if (KEPechHandle::IsPlayingBack(_name))
        _extension = KEPAdopt(KEPechHandle::NewBehavior(_name));
    if (_extension)
        _extension->Attach(object, eKEPechAttach);
}

bool KEPechParticipant::Leave()
{
    // The extension is released even when no handler is left.
    _extension.Reset();
    return currentHandler.load() &&
           (KEPechHandle::IsMonitoringEnabled(_name, eKEPechDestruction) == 0 || KEPechHandle::IsPlayingBack(_name));
}

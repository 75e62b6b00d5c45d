// Read by the ThreadSanitizer runtime when an instrumented test program starts; unused elsewhere.
//
// glibc's tzset_internal replaces its copy of TZ under glibc's own lock (tzset_lock), which the
// sanitizer cannot see: two threads converting local times at once (the framework reading the
// file times of the factory archive while two processors are built) look like a race to it.
//
// The framework's MessageManager::Lock (JUCE 7.0.5) sets its "granted" flag before it signals the
// waiting thread's event; a waiter that sees the flag first returns without waiting and can destroy
// the event while the message thread is still signalling it. The framework's VST3 client takes that
// lock whenever a host thread creates an instance, so the hosted tests meet it now and then (once
// in a whole run of this stage; not in 600 runs of one hosted test). The framework's code, not ours.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:tzset_internal\n"
           "race:juce::MessageManager::Lock::BlockingMessage::messageCallback\n"
           "mutex:juce::MessageManager::Lock::~Lock\n";
}

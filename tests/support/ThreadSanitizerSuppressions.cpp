// Read by the ThreadSanitizer runtime when an instrumented test program starts; unused elsewhere.
//
// glibc's tzset_internal replaces its copy of TZ under glibc's own lock (tzset_lock), which the
// sanitizer cannot see: two threads converting local times at once (the framework reading the
// file times of the factory archive while two processors are built) look like a race to it.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:tzset_internal\n";
}

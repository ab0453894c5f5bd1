#ifndef TOLKMAPS_COMMON_THREADSAFETY_H
#define TOLKMAPS_COMMON_THREADSAFETY_H

// Clang's thread-safety attributes: which lock guards a member and which locks
// a function needs, takes or must not hold. The clang build checks them with
// -Wthread-safety; other compilers see nothing.
#if defined(__clang__)
#define TM_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define TM_THREAD_ATTRIBUTE(x)
#endif

#define TM_CAPABILITY(name) TM_THREAD_ATTRIBUTE(capability(name))
#define TM_SCOPED_CAPABILITY TM_THREAD_ATTRIBUTE(scoped_lockable)
#define TM_GUARDED_BY(lock) TM_THREAD_ATTRIBUTE(guarded_by(lock))
#define TM_PT_GUARDED_BY(lock) TM_THREAD_ATTRIBUTE(pt_guarded_by(lock))
#define TM_REQUIRES(...) TM_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define TM_ACQUIRE(...) TM_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define TM_RELEASE(...) TM_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define TM_TRY_ACQUIRE(...) TM_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define TM_EXCLUDES(...) TM_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))

#endif

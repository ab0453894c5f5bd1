#include "opensslthreadlock.h"

#include <openssl/ssl.h>

#include "HttpRequest.h"
#include "Mutex.h"

namespace qiv {

namespace {

// Guards the count of TLS users. Innermost: taken alone.
Mutex g_setupMutex;
int g_setupCount TM_GUARDED_BY(g_setupMutex) = 0;

} // namespace

int thread_setup() {
    HttpRequest::warnWhenUnverified();
    MutexLock lock(g_setupMutex);
    if (g_setupCount == 0 && OPENSSL_init_ssl(0, nullptr) != 1) return 0;
    ++g_setupCount;
    return 1;
}

int thread_cleanup() {
    MutexLock lock(g_setupMutex);
    if (g_setupCount == 0) return 0;
    --g_setupCount;
    return 1;
}

} // namespace qiv

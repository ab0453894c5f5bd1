// Compiled by clang with -Wthread-safety -Werror in two ways: with HOLD_LOCK
// it must build, without it the unguarded read must be refused. Together they
// show that the annotations reach the analysis rather than expanding to nothing.
#include "Mutex.h"

namespace {

class Counter {
public:
    int read() {
#ifdef HOLD_LOCK
        qiv::MutexLock lock(m_mutex);
#endif
        return m_value;
    }

private:
    qiv::Mutex m_mutex;
    int m_value TM_GUARDED_BY(m_mutex) = 0;
};

}  // namespace

int main() { return Counter().read(); }

// Linked into the AddressSanitizer test programs: looks for leaks when the
// last test has ended, not during the process's exit.
//
// At exit the kit joins its process-wide workers (the background download,
// the login renewal). The leak checker stops every thread to read its stack,
// and its tracer can crash on a thread that is in the middle of exiting,
// which fails a test program that passed and leaked nothing. When the tests
// end those workers are still parked, and a check done then is the same
// check: every block the program still reaches counts as reachable. The
// check at exit is then skipped.

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckAtTestEnd : public ::testing::Environment {
public:
    void TearDown() override { __lsan_do_leak_check(); }
};

const ::testing::Environment* const kLeakCheck =
    ::testing::AddGlobalTestEnvironment(new LeakCheckAtTestEnd);

}  // namespace

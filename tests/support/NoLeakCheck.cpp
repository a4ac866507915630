// Linked into the sanitizer build's suites that open a GL context: the leak checker is off for them
// and for the game processes they start (which inherit the setting); address and undefined-behaviour
// checks stay on.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
const bool s_childrenToo = [] {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    return true;
}();
}  // namespace

// Settings every test program starts with, linked into each of them.
#include <cstdlib>

// Under the address sanitizer: a test may ask for more memory than exists
// (the allocator must report it, not crash), so the sanitizer's allocator
// returns null as malloc does. The runtime's watch on dynamic thread-local
// blocks is off: it takes some blocks of the libraries the media stack loads
// for blocks of an older C library and hands the leak checker a bogus range
// to scan, which ends the program in a crash of the checker at exit.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:intercept_tls_get_addr=0"; }

// Under the leak checker: allocations that system libraries keep until the
// process ends are not ours (SDL's session-bus connection under X11).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }

namespace {
// The window and the sound run headless unless the caller chose otherwise:
// SDL's offscreen video driver (which has OpenGL) and its dummy audio driver.
// Mesa's software renderer draws on the calling thread: the tests' frames are
// small, and a test program that makes many contexts then does not collect
// hundreds of renderer threads (which the leak checker cannot walk).
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    return true;
}();
}  // namespace

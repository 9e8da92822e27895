// Settings the test programs of the ThreadSanitizer tree start with, linked
// into each of them there.
#include <cstdlib>

namespace {
// Mesa keeps its shader cache with a thread of its own, which one of Mesa's
// exit handlers joins. In a death test's child that thread does not exist:
// the C library's join returns at once there, ThreadSanitizer's waits for
// ever, so the child never ends. With the cache off the thread never starts.
const bool noShaderCacheThread = [] {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();
}  // namespace

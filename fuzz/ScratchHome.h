// A scratch per-user folder for the fuzz targets that read files: made once
// under /tmp, pointed at by GH3_HOME, and removed when the program ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "platform/Reporter.h"

inline void UseScratchHome(const char* kind)
{
    mac::ReporterSetEcho(false);
    std::string pattern = std::string("/tmp/gh3fuzz-") + kind + "-XXXXXX";
    const char* folder = mkdtemp(pattern.data());
    if (!folder) __builtin_trap();
    static std::string made;
    made = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    setenv("GH3_HOME", folder, 1);
}

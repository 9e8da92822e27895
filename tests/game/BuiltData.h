// Opening a file of the built data folder (read-only) for the tests that
// draw or play from the project's own data.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Files.h"
#include "platform/Files.h"

// Opens the file at `path` into `file` (read-only); a failure says which
// step refused it.
inline ::testing::AssertionResult OpenBuiltFile(FileClass& file, const std::string& path)
{
    file.Init();
    mac::FSRef ref{};
    if (mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != mac::noErr)
        return ::testing::AssertionFailure() << "no file at " << path;
    if (mac::FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &file.spec, nullptr) != mac::noErr)
        return ::testing::AssertionFailure() << "no catalogue entry for " << path;
    if (OpenFile(&file, 0, 0, 0) != mac::noErr) return ::testing::AssertionFailure() << "cannot open " << path;
    return ::testing::AssertionSuccess();
}

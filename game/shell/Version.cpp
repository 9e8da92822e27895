#include "game/shell/Version.h"

#include <cstdio>

#include "engine/app/Engine.h"
#include "engine/core/Version.h"

const char* VersionLine()
{
    static char line[96];
    Str255 version{};
    GetApplicationVersion(nullptr, version, 0);
    std::snprintf(line, sizeof line, "%s %.*s (%s %s)", kGameName, int(version[0]), reinterpret_cast<char*>(version + 1),
                  kEngineName, kEngineVersion);
    return line;
}

#include "game/shell/Version.h"

#include <cstdio>

#include "engine/app/Engine.h"

const char* VersionLine()
{
    static char line[96];
    std::snprintf(line, sizeof line, "%s %s (%s %s)", kGameName, kGameVersion, kEngineName, kEngineVersion);
    return line;
}

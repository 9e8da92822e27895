// The game brought up without a display or sound.
#include "tools/demo/HeadlessGame.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Gamma.h"
#include "engine/app/Prefs.h"
#include "engine/core/Appl.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/SpriteMovers.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/PieceHash.h"
#include "game/shell/Startup.h"
#include "platform/Files.h"
#include "platform/Windows.h"

std::string MakePrivateHome(const std::string& stem)
{
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec) base = "/tmp";
    std::string path = base + "/" + stem + "-XXXXXX";
    if (!mkdtemp(path.data())) return {};
    setenv("GH3_HOME", path.c_str(), 1);
    return path;
}

void StartHeadlessGame(const std::string& dataFolder, mac::Clock* clock)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mac::SetClock(clock);
    mac::SetHeadlessVideo(true);
    // The program's folder is the data folder: the game finds its data
    // beside it.
    static const std::string program = dataFolder + "/GH3 Levels";
    mac::SetApplicationPathForTesting(program.c_str());

    // The program's own order (game/shell/Main.cpp), without the controller
    // helper and the nib, which a headless game does not use.
    ToolBoxInit();
    FillApplicationRecord();
    Startup();
    for (int i = 0; i < 10; ++i) GetEvent(mac::everyEvent);
    OpenDataFiles();
    LoadPrefs();
    APPL.InitInputNeeds();
    EnableVBLSync();
    InitFading();
    InitGameWindow();
    InitSoundMixer();
    InitMusicMixer();
    InitMusicProcess();
    SetupFrames();
    SetRectsRgns();
    LoadResources();
    SetupPieceHash();
    AssignSpriteTypes();
    static Ptr henchTables[2] = {nullptr, nullptr};
    PrepareRoomObject(henchTables);
}

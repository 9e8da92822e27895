// The game started from the built data as the program starts it (without a
// window: the view is drawn into the game's picture only), on a manual clock, the player's folders in a
// scratch home, a hero "Tester" on disk, for the tests that play the built
// rooms through the keyboard: a frame is a pass of the screen stack's loop
// over one screen, the keys held as the test says. Everything start-up made
// is released as the program releases it at its end.
//
//   BuiltGame game;
//   ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
//   game.EnterRoom("Stone Stair");
//   game.Frame(&gameSCREEN, {mac::scan::S, mac::scan::D});
//   ...
//   game.Shutdown();
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "engine/app/Prefs.h"
#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/SpriteMovers.h"
#include "game/frontend/EndScreen.h"
#include "game/frontend/HeroList.h"
#include "game/frontend/Training.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/hero/HeroShared.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/PieceHash.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
#include "tests/game/HeroFrames.h"
#include "tests/platform/FileTestSupport.h"

class BuiltGame {
public:
    // Everything the program's start-up loads from `data` (the built data
    // folder), in its order, and the hero "Tester" made on disk and named
    // as the last one played.
    ::testing::AssertionResult Boot(const std::string& data)
    {
        booted = true;
        // The random draws a fresh process makes (the program seeds them from
        // the time): what the built rooms' creatures do depends on them, and
        // a test run before may have drawn any number. Put back by Shutdown.
        savedSeed = mainSEED;
        mainSEED = 0;
        // The game screen takes the events from the system (the program gives
        // them back on leaving it); put back by Shutdown.
        savedAllEvents = AllEventsEnabled();
        // The tests switch the screens themselves, with the screen stack's
        // switching turned off (onlyUpdate); put back by Shutdown, or every
        // later test's OpenScreen would do nothing.
        savedOnlyUpdate = onlyUpdate;
        // The screens' fades leave the fader where they end (black when the
        // game screen closes); put back by Shutdown.
        savedBright = Brightness_GL();
        mac::SetClock(&clock);
        mac::ResetEventsForTesting();
        FillApplicationRecord();
        ToolBoxInit();
        if (auto opened = OpenBuiltFile(app, data + "/Gloamhold 3.rsrc"); !opened) return opened;
        savedHome = homeFILE;
        homeFILE = app;
        SwitchFile(&homeFILE);
        // The built data folder stands for the program's own folder.
        homeFOLD.Init();
        homeFOLD.spec = filetest::SpecIn(data.substr(0, data.rfind('/')), data.substr(data.rfind('/') + 1));
        homeFOLD.folder = homeFOLD.found = 1;
        homeFOLD.dirID = filetest::DirIDOf(data);
        std::snprintf(appFolderURL, sizeof appFolderURL, "%s", data.c_str());
        std::snprintf(layoutsFoldURL, sizeof layoutsFoldURL, "%s/Layouts", data.c_str());
        resourcesFoldURL[0] = 0;
        OpenDataFiles();
        // The program's preferences replace the ones in use: put back by
        // Shutdown.
        savedPrefs = PREFS;
        LoadPrefs();
        PREFS.enhancedFPS = 0;
        PREFS.skipFrames = 0;
        mainRECT = Rect{0, 0, 480, 640};
        // The picture the game draws its view into: without it a room's
        // view, which the creatures and projectiles read, has no size.
        APPL.gameDepth = 16;
        savedBuild = buildPMAP;
        savedDest = mainLEVEL.destPmap;
        // The start-up hands the game's picture to the hero list too.
        savedListPort = heroLIST.port;
        // The villain's and the ending's rooms make the villain's sheet and
        // the ocean's pictures, and take the fore pixmap for the prince's
        // sheet: the game keeps them for the program's life; a test's game
        // gives them back.
        savedVillain = morvaskPMAP;
        savedThrone = mvthronePMAP;
        savedPrince = aldousPMAP;
        savedOcean = endWATER.ocean;
        savedEdges = endWATER.edges;
        morvaskPMAP = mvthronePMAP = endWATER.ocean = endWATER.edges = nullptr;
        buildPMAP = nullptr;
        CreatePixMap(16, &buildPMAP, &mainRECT, 1, 1, 1);
        if (!buildPMAP) return ::testing::AssertionFailure() << "no memory for the game's view";
        InitSoundMixer();
        InitMusicMixer();
        SetupFrames();
        SetRectsRgns();
        // The program's colour table replaces the one in use (which the
        // loading would free): the one in use is put back by Shutdown.
        savedClut = mainCLUT;
        clutSaved = true;
        mainCLUT = nullptr;
        LoadResources();
        SetupPieceHash();
        AssignSpriteTypes();
        // The room object as the program prepares it before the main screen.
        // The program starts with no henchman colouring; a test run before
        // may have left one of its own there, which is not ours to free.
        _HENCH[0].lookup = _HENCH[1].lookup = nullptr;
        savedRoom.Save();
        PrepareRoomObject(henchTables);
        HeroFile hero;
        hero.New(0);
        NewHeroFile(&hero, "Tester"_p, 0, nullptr);
        if (hero.open) CloseFile(&hero);
        std::memcpy(prevHERO, "\x06Tester", 7);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        return ::testing::AssertionSuccess();
    }

    // What start-up made, released as the program releases it at its end,
    // and the files closed.
    void Shutdown()
    {
        if (!booted) return;
        booted = false;
        HoldKeys({});
        mac::ReporterSetEcho(true);
        gameSCREEN.Close();
        gameSCREEN.Dispose();
        // Left taken, a later dialog would take them again when it ends, and
        // make a menu that nothing frees.
        if (savedAllEvents && !AllEventsEnabled()) EnableAllEvents();
        onlyUpdate = savedOnlyUpdate;
        PREFS = savedPrefs;
        MinBright_GL();
        Brighter_GL(UInt8(savedBright));
        ReleaseRoomObject(henchTables);
        // The sky pictures a room read (a labyrinth's stay while the rooms
        // after it name no sky map) go with the game: a later test that
        // starts the room object's sky afresh would lose them.
        mainLEVEL.sky.Dispose();
        savedRoom.Restore();
        if (clutSaved && mainCLUT != savedClut) {
            if (mainCLUT) mac::DisposeCTable(mainCLUT);
            mainCLUT = savedClut;
        }
        clutSaved = false;
        mac::ResetMenusForTesting();
        mac::ResetEventsForTesting();
        CloseFile(&gh3LevelsFILE);
        CloseFile(&grafxFILE);
        homeFILE = savedHome;
        SwitchFile(&homeFILE);
        CloseFile(&app);
        // The room object and the hero list draw into the game's picture:
        // neither must keep it once freed, for the tests that run after.
        if (mainLEVEL.destPmap == buildPMAP) mainLEVEL.SetDestPmap(savedDest);
        if (heroLIST.port == buildPMAP) heroLIST.SetPixMap(savedListPort);
        if (buildPMAP) DestroyPixMap(&buildPMAP);
        buildPMAP = savedBuild;
        for (mac::PixMapHandle* made : {&morvaskPMAP, &mvthronePMAP, &endWATER.ocean, &endWATER.edges})
            if (*made) DestroyPixMap(made);
        morvaskPMAP = savedVillain;
        mvthronePMAP = savedThrone;
        aldousPMAP = savedPrince;
        endWATER.ocean = savedOcean;
        endWATER.edges = savedEdges;
        mainSEED = savedSeed;
        mac::SetClock(nullptr);
    }

    // "Tester" selected as the main screen selects a hero, the lesson's
    // gates all open, and the game screen opened in the built room `name`
    // as the room chooser opens one.
    void EnterRoom(const char* name)
    {
        BuildHeroList();
        SelectHero(heroLIST.SelectEntryString("Tester"_p, 0));
        helpSYST.EndTraining();
        CToPStr(name, gotoLevelNAME);
        onlyUpdate = 1;
        gameSCREEN.Initialize();
        gameSCREEN.Open();
    }

    // The keys given held, the others let go (scancodes of platform/Events.h).
    void HoldKeys(std::initializer_list<int> keys)
    {
        for (int k : held)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) mac::InjectKey(k, false);
        for (int k : keys)
            if (std::find(held.begin(), held.end(), k) == held.end()) mac::InjectKey(k, true);
        held.assign(keys.begin(), keys.end());
        mac::PumpEvents();
    }

    // A pass of the screen stack's loop over `screen`: a tick of the clock,
    // the event, the input devices, then the screen's frame.
    void Frame(Screen* screen)
    {
        clock.AdvanceMilliseconds(TickMilliseconds());
        StartTicks();
        if (screen->getsEvents) {
            GetEvent(mac::everyEvent, nullptr);
            HandleInputs();
            if (backEVENTS || screen->wantsSystemEvents) HandleEvents();
        }
        screen->Main();
    }

    // Frames over the game screen with the keys held until `done` holds
    // (true) or `limit` frames have passed (false).
    template <typename Done>
    bool PlayUntil(std::initializer_list<int> keys, int limit, Done done)
    {
        HoldKeys(keys);
        for (int i = 0; i < limit; ++i) {
            Frame(&gameSCREEN);
            if (done()) return true;
        }
        return false;
    }

    // Whether the hero stands still on his feet (not on stairs, not moving).
    static bool HeroStandsStill() { return HERO.action == standFRAME_ID && HERO.velH == 0 && HERO.velV == 0; }

    mac::ManualClock clock;

private:
    // What the program's preparing of the room object sets in mainLEVEL and
    // its end leaves (the program ends there): the assembly piece set it
    // lists, which every room read afterwards would load from a pool of
    // pixmaps that is gone, and the drawing settings.
    struct RoomObjectSettings {
        Str31 assembly[kMaxAssemblySets];
        SInt8 numAssembly = 0;
        UInt16 firstLayer = 0;
        SInt16 actionH = 0, actionV = 0;
        UInt8 transparentBack = 0;
        bool saved = false;

        void Save()
        {
            saved = true;
            for (UInt32 i = 0; i < kMaxAssemblySets; ++i)
                std::memcpy(assembly[i], mainLEVEL.assemblyPset[i], sizeof assembly[i]);
            numAssembly = mainLEVEL.numAssembly;
            firstLayer = mainLEVEL.firstLayer;
            actionH = mainLEVEL.actionH;
            actionV = mainLEVEL.actionV;
            transparentBack = mainLEVEL.transparentBack;
        }
        void Restore()
        {
            if (!saved) return;
            saved = false;
            for (UInt32 i = 0; i < kMaxAssemblySets; ++i)
                std::memcpy(mainLEVEL.assemblyPset[i], assembly[i], sizeof assembly[i]);
            mainLEVEL.numAssembly = numAssembly;
            mainLEVEL.firstLayer = firstLayer;
            mainLEVEL.SetActionHV(actionH, actionV);
            mainLEVEL.transparentBack = transparentBack;
        }
    } savedRoom;

    // The frames as they were before the program's frames were read into
    // them (with the align points the placers take a sprite's foot from, and
    // pixmaps that are gone once it ends), put back when the game goes.
    const SavedFrames savedFrames;
    filetest::TempFolder home;
    filetest::ScopedEnv homeEnv{"GH3_HOME", home.path().c_str()};
    FileClass app, savedHome;
    Ptr henchTables[2] = {nullptr, nullptr};
    mac::PixMapHandle savedBuild = nullptr, savedDest = nullptr, savedListPort = nullptr;
    mac::PixMapHandle savedVillain = nullptr, savedThrone = nullptr, savedPrince = nullptr;
    mac::PixMapHandle savedOcean = nullptr, savedEdges = nullptr;
    mac::CTabHandle savedClut = nullptr;
    bool clutSaved = false;
    UInt32 savedSeed = 0;
    bool savedAllEvents = true;
    UInt8 savedOnlyUpdate = 0;
    SInt16 savedBright = 255;
    Preferences savedPrefs;
    std::vector<int> held;
    bool booted = false;
};

// The hero put with his feet at (x, bottom), then left to settle.
inline bool PutHeroAt(BuiltGame& game, SInt16 x, SInt16 bottom)
{
    OffsetSprite(HERO, SInt16(x - CentreX(HERO.rect)), SInt16(bottom - HERO.rect.bottom));
    return game.PlayUntil({}, 60, BuiltGame::HeroStandsStill);
}

// A key pressed for a few frames and let go.
inline void TapKey(BuiltGame& game, int key)
{
    game.PlayUntil({key}, 3, [] { return false; });
    game.HoldKeys({});
}

#if defined(GH3_DATA_FOLDER)
// A parameterised test of one built room: the game booted from the built
// data and the room `Room()` entered (skipped without built data), shut down
// after. Parameterised tests run after the room tests on their own fixtures,
// which the whole game booted would disturb.
template <typename Param>
class BuiltRoomTest : public ::testing::TestWithParam<Param> {
protected:
    virtual const char* Room() const = 0;
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Levels"))
            GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
        ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
        game.EnterRoom(Room());
    }
    void TearDown() override { game.Shutdown(); }

    BuiltGame game;
};
#endif

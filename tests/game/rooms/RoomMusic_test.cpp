// The room's music and special objects, on the built data: the tracks chosen
// from music stamps and room names, the music carried over between rooms,
// the scrolling foreground and the villain's sheets loaded on entry, and the
// rain's random phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/Ripple.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "platform/Sound.h"
#include "platform/Time.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

namespace fs = std::filesystem;

const std::string kMusicData = GH3_DATA_FOLDER;

std::string MusicName(const Str255 name)
{
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

class RoomMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kMusicData + "/GH3 Graphics")) GH3_MISSING() << "no built data at " << kMusicData;
        savedAudio = audioPREFS;
        audioPREFS.musicOn = 1;
        audioPREFS.musicVol = 256;
        audioPREFS.sampRate = 44100u << 16;  // the mixer of the default preferences
        audioPREFS.sampSize = 16;
        audioPREFS.stereo = 1;
        std::memcpy(savedMusic, musicFoldURL, sizeof savedMusic);
        std::memcpy(savedSounds, soundsFoldURL, sizeof savedSounds);
        std::snprintf(musicFoldURL, sizeof musicFoldURL, "%s", (kMusicData + "/GH3 Audio.gh3data/Music").c_str());
        std::snprintf(soundsFoldURL, sizeof soundsFoldURL, "%s", (kMusicData + "/GH3 Audio.gh3data/Sounds").c_str());
        mac::SetSoundOutputManual(true);
        mac::SetClock(&clock);

        // The pictures, and the home file's grey ramp for alpha pixmaps.
        savedGraphics = grafxFILE;
        savedHome = homeFILE;
        opened = true;
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;
        ASSERT_TRUE(OpenBuiltFile(grafxFILE, kMusicData + "/GH3 Graphics"));
        ASSERT_TRUE(OpenBuiltFile(home, kMusicData + "/Gloamhold 3.rsrc"));
        homeFILE = home;
        Enter("Somewhere", 300, 1);
    }
    void TearDown() override
    {
        if (!opened) return;
        StopMusic(&mainMUSIC);
        StopMusic(&altMUSIC);
        mainMUSIC.name[0] = altMUSIC.name[0] = 0;
        DestroyPixMap(&morvaskPMAP);
        aldousPMAP = nullptr;
        for (mac::PixMapHandle* pm : made) DestroyPixMap(pm);
        CloseFile(&grafxFILE);
        grafxFILE = savedGraphics;
        homeFILE = savedHome;
        CloseFile(&home);
        mac::SetClock(nullptr);
        APPL.level = savedLevel;
        audioPREFS = savedAudio;
        std::memcpy(musicFoldURL, savedMusic, sizeof savedMusic);
        std::memcpy(soundsFoldURL, savedSounds, sizeof savedSounds);
        mainLEVEL.builtIn = 0;
        levelNAME[0] = 0;
        levelNUM = 0;
    }

    void Enter(const char* name, SInt16 id, UInt8 builtIn)
    {
        CToPStr(name, levelNAME);
        levelNUM = id;
        mainLEVEL.builtIn = builtIn;
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell)
            for (char layer = 0; layer < 9; ++layer) mainLEVEL.SetPiece(layer, cell, 0);
    }
    void Stamp(SInt32 cell, UInt16 stamp) { mainLEVEL.SetPiece(8, cell, stamp); }
    // Makes a pixmap the game makes at start-up, for this test only.
    void Make(mac::PixMapHandle* pm, SInt16 width, SInt16 height, UInt8 alpha)
    {
        if (*pm) return;
        const Rect r{0, 0, height, width};
        ASSERT_EQ(CreatePixMap2(16, pm, &r, 1, 0, alpha), 0);
        made.push_back(pm);
    }
    UInt32 Ticks() { return mac::TickCount(); }

    RoomFixture room{20, 14};
    mac::ManualClock clock;
    AudioPrefs savedAudio{};
    char savedMusic[kFolderPathMax]{}, savedSounds[kFolderPathMax]{};
    FileClass savedGraphics, savedHome, home;
    std::vector<mac::PixMapHandle*> made;
    bool opened = false;
    Level* savedLevel = nullptr;
};

// The stamp in the lowest-numbered cell names the track; a built-in room's
// name overrides it, a custom room of the same name does not.
TEST_F(RoomMusic, StampsAndRoomNamesChooseTheTracks)
{
    struct Case {
        const char* room;
        SInt16 id;
        UInt8 builtIn;
        std::vector<std::pair<SInt32, UInt16>> stamps;
        const char* main;
        const char* second;
    };
    const Case cases[] = {
        {"Glade", 300, 1, {{5, 2319}, {40, 2314}}, "Forest.ogg", ""},
        {"Ante Room", 129, 1, {{5, 2316}}, "Ante Room.ogg", ""},
        {"Casino", 301, 1, {{7, 2322}}, "Lounge.ogg", ""},
        {"Casino", 301, 0, {{7, 2322}}, "Tower.ogg", ""},
        {"Mosquito Marsh", 302, 1, {{9, 2316}}, "Castle.ogg", "Spooky.ogg"},
        {"Quiet", 303, 1, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.builtIn ? " (built-in)" : " (custom)"));
        Enter(c.room, c.id, c.builtIn);
        for (auto [cell, stamp] : c.stamps) Stamp(cell, stamp);
        SetLevelMusic();
        EXPECT_EQ(MusicName(mainMUSIC.name), c.main);
        EXPECT_EQ(mainMUSIC.Playing(), c.main[0] != 0);
        EXPECT_EQ(MusicName(altMUSIC.name), c.second);
        EXPECT_FALSE(altMUSIC.Playing());  // a second track waits to be asked for
    }
}

// Walking into a room with the same track keeps it playing untouched; a room
// with another fades the old one out first (half a second) and starts anew.
TEST_F(RoomMusic, TheSameTrackPlaysOnAndAnotherFadesTheOldOut)
{
    Stamp(3, 2319);
    SetLevelMusic();
    ASSERT_TRUE(mainMUSIC.Playing());

    Enter("Next Glade", 304, 1);
    Stamp(200, 2319);
    UInt32 before = Ticks();
    SetLevelMusic();
    EXPECT_EQ(Ticks(), before);
    EXPECT_TRUE(mainMUSIC.Playing());
    EXPECT_EQ(mainMUSIC.Volume(), 256);

    Enter("Library", 305, 1);
    Stamp(10, 2317);
    before = Ticks();
    SetLevelMusic();
    const UInt32 waited = Ticks() - before;
    // Half a second's fade at least; without a sound device the fade never
    // ends, and the wait gives up at its bound.
    EXPECT_GE(waited, 30u);
    EXPECT_LE(waited, kMusicFadeWaitTicks + 1);
    EXPECT_EQ(MusicName(mainMUSIC.name), "Library.ogg");
    EXPECT_TRUE(mainMUSIC.Playing());
    EXPECT_EQ(mainMUSIC.Volume(), 256);

    // Silence: the old track fades, then both stay nameless; a second silent
    // room has nothing left to fade.
    Enter("Quiet", 306, 1);
    SetLevelMusic();
    EXPECT_FALSE(mainMUSIC.Playing());
    EXPECT_EQ(mainMUSIC.name[0], 0);
    before = Ticks();
    Enter("Quieter", 307, 1);
    SetLevelMusic();
    EXPECT_EQ(Ticks(), before);
}

// A room stamped for the scrolling foreground gets the forest strip in the
// scroll pixmap: undergrowth along its bottom, the key colour between the
// trees at its top.
TEST_F(RoomMusic, TheForestForegroundIsLoadedForItsStamp)
{
    Make(&scrollPMAP, 640, 64, 0);
    std::memset(mac::GetPixBaseAddr(scrollPMAP), 0, std::size_t(mac::GetPixRowBytes(scrollPMAP)) * 64);
    Stamp(12, 3335);
    LoadSpecialObjects();
    EXPECT_EQ(levelEXTRA.scrollForeground, 1);
    auto at = [](SInt16 h, SInt16 v) {
        return reinterpret_cast<const UInt16*>(mac::GetPixBaseAddr(scrollPMAP) +
                                               v * mac::GetPixRowBytes(scrollPMAP))[h];
    };
    EXPECT_NE(at(0, 63), 0x7FFF);
    EXPECT_NE(at(0, 63), 0);
    EXPECT_EQ(at(200, 2), 0x7FFF);

    Enter("Plain", 308, 1);
    LoadSpecialObjects();
    EXPECT_EQ(levelEXTRA.scrollForeground, 0);
}

// The villain's rooms draw his sheet and the prince's, with their alpha maps;
// any other room lets the villain's pixmap go.
TEST_F(RoomMusic, TheVillainsRoomsLoadHisAndThePrincesSheets)
{
    Make(&forePMAP, 640, 480, 1);
    Enter("The End", 310, 1);
    LoadSpecialObjects();
    ASSERT_NE(morvaskPMAP, nullptr);
    EXPECT_EQ(aldousPMAP, forePMAP);
    for (mac::PixMapHandle sheet : {morvaskPMAP, aldousPMAP}) {
        mac::PixMapHandle alpha = GetPixMapAlpha(sheet);
        ASSERT_NE(alpha, nullptr);
        long opaque = 0;
        for (SInt16 v = 0; v < 480; ++v)
            for (SInt16 h = 0; h < 640; ++h)
                opaque += mac::GetPixBaseAddr(alpha)[v * mac::GetPixRowBytes(alpha) + h] != 0;
        EXPECT_GT(opaque, 640 * 480 / 20) << "the sheet's alpha map was not drawn";
    }

    Enter("Elsewhere", 311, 1);
    LoadSpecialObjects();
    EXPECT_EQ(morvaskPMAP, nullptr);
}

// Room 129 draws its fire from the fireplace's picture: the rippled flames
// inside the flame rect, their colours and nothing of the key colour, and
// from stage 2 on the back fire round them; elsewhere the frame is left
// alone. Frame after frame the flames ripple and stay flames.
TEST_F(RoomMusic, TheFireplaceRoomShowsItsFlamesAndFromStageTwoItsBackFire)
{
    constexpr UInt16 kGround = 0x0421;
    const mac::PixMapHandle savedBuild = buildPMAP;
    const Rect savedView = viewRECT;
    buildPMAP = nullptr;
    const Rect screen{0, 0, 480, 640};
    ASSERT_EQ(CreatePixMap(16, &buildPMAP, &screen, 1, 0, 1), 0);
    viewRECT = Rect{0, 0, 440, 640};
    auto at = [](SInt16 h, SInt16 v) -> UInt16& {
        return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(buildPMAP) + v * mac::GetPixRowBytes(buildPMAP))[h];
    };
    auto fill = [&] {
        for (SInt16 v = 0; v < 480; ++v)
            for (SInt16 h = 0; h < 640; ++h) at(h, v) = kGround;
    };
    Enter("Ante Room ll", 129, 1);
    LoadSpecialObjects();
    ASSERT_EQ(FPLACE.on, 1);
    const Rect flames = FPLACE.flameRect;
    Rect grown = flames;
    grown.left = SInt16(grown.left - 8);
    grown.right = SInt16(grown.right + 8);
    grown.top = SInt16(grown.top - 8);
    for (const UInt8 stage : {UInt8(1), UInt8(2)}) {
        SCOPED_TRACE(testing::Message() << "stage " << int(stage));
        FPLACE.stage = stage;
        fill();
        DrawFireplace_A();
        DrawFireplace_B();
        long inFlames = 0, inBackFire = 0;
        for (SInt16 v = 0; v < 480; ++v)
            for (SInt16 h = 0; h < 640; ++h) {
                const UInt16 p = at(h, v);
                const bool inFlameRect = mac::PtInRect(mac::Point{v, h}, &flames);
                const bool inGrown = mac::PtInRect(mac::Point{v, h}, &grown);
                ASSERT_NE(p, 0x7FFF) << h << ", " << v;
                if (!inGrown) {
                    ASSERT_EQ(p, kGround) << h << ", " << v;
                }
                if (p == kGround) continue;
                const bool reddish = ((p >> 10) & 31) > (p & 31);
                EXPECT_TRUE(reddish) << h << ", " << v;
                if (inFlameRect)
                    ++inFlames;
                else
                    ++inBackFire;
            }
        EXPECT_GT(inFlames, 144 * 56 / 3) << "the rippled flames";
        if (stage == 1)
            EXPECT_EQ(inBackFire, 0);
        else
            EXPECT_GT(inBackFire, 50) << "the back fire round the flames";  // its rim, thinned out (about 100)
        rendertest::SavePicture(buildPMAP, grown, stage == 1 ? "fireplace-stage-1" : "fireplace-stage-2");
    }
    // Frame after frame the flames ripple (their ripple stepped twice a
    // frame, as the fire's animation does) and stay flames: the picture's
    // flames they are drawn from are kept.
    FPLACE.stage = 1;
    std::vector<std::vector<UInt16>> frames;
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        AdvanceRipple(&FPLACE.ripple);
        AdvanceRipple(&FPLACE.ripple);
        fill();
        DrawFireplace_B();
        std::vector<UInt16> shown;
        long lit = 0;
        for (SInt16 v = flames.top; v < flames.bottom; ++v)
            for (SInt16 h = flames.left; h < flames.right; ++h) {
                const UInt16 p = at(h, v);
                shown.push_back(p);
                lit += p != kGround && ((p >> 10) & 31) > (p & 31);
            }
        EXPECT_GT(lit, 144 * 56 / 3);
        frames.push_back(std::move(shown));
    }
    EXPECT_NE(std::count(frames.begin(), frames.end(), frames[0]), long(frames.size())) << "the flames move";
    FPLACE.stage = 0;
    Enter("Elsewhere", 311, 1);
    LoadSpecialObjects();
    DestroyPixMap(&buildPMAP);
    buildPMAP = savedBuild;
    viewRECT = savedView;
}

// Every rain piece restarts at a random phase: one draw per rain cell, from
// the last cell down.
TEST_F(RoomMusic, RainPiecesTakeOneRandomPhaseEachFromTheLastCellDown)
{
    const std::vector<SInt32> cells = {3, 50, 51, 270};
    for (SInt32 cell : cells) mainLEVEL.SetPiece(7, cell, 5346);
    mainSEED = 12345;
    UInt32 expectSeed = mainSEED;
    LoadSpecialObjects();
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        EXPECT_EQ(mainLEVEL.GetPiece(7, *it), 5346 + (SubRandom_Seed(&expectSeed) & 3)) << "cell " << *it;
    EXPECT_EQ(mainSEED, expectSeed);
}

}  // namespace

// The status bar: the health bar's length and colours, the power animation's
// guard, and how a room name splits into two lines.
#include "game/render/StatusBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/ColorTables.h"
#include "engine/gfx/PixMaps.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/ColorTables.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Reporter.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
#include "tests/game/HeroFrames.h"
#include "tests/engine/ResourceFileFixture.h"
#include "tests/game/RoomFiles.h"
#include "tests/game/render/ReferencePictures.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace rendertest;

constexpr UInt16 kBack = Rgb15(10, 12, 14);  // the bar as backPMAP holds it
constexpr UInt16 kStale = Rgb15(31, 0, 31);  // what the build pixmap showed before
constexpr int kBarRow = 452;                 // a row through the health bar

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupStatusBar();
        const Rect screen{0, 0, 480, 640};
        pixmaps.Make(&backPMAP, screen, kBack);
        pixmaps.Make(&buildPMAP, screen, kStale);
        savedClut = mainCLUT;
        mainCLUT = mac::GetCTable(8);
        savedHealth = HERO.health;
        savedPoison = HERO.conditionFlags[kCondPoisonKind];
        savedScore = heroFILE.info.score;
        for (int i = 0; i < 4; ++i) savedPowers[i] = heroFILE.powers[i];
    }
    void TearDown() override
    {
        DestroyPixMap(&statusPMAP);
        mac::DisposeCTable(mainCLUT);
        mainCLUT = savedClut;
        HERO.health = savedHealth;
        HERO.conditionFlags[kCondPoisonKind] = savedPoison;
        heroFILE.info.score = savedScore;
        for (int i = 0; i < 4; ++i) heroFILE.powers[i] = savedPowers[i];
        statPOW.Reset();
        statPOW.on = 0;
        statusBAR.Reset();
        gameSAVE = 0;
    }

    static UInt16 Entry(SInt16 n) { return Pixel15((*mainCLUT)->ctTable[n].rgb); }

    // The bar's painted length on its row, from x 243, and the colour there.
    static int BarLength()
    {
        int n = 0;
        while (PixelAt(buildPMAP, 243 + n, kBarRow) != kBack) ++n;
        return n;
    }

    // The built graphics file is there to draw from.
    static bool HasBuiltData() { return std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Graphics"); }

    // statusPMAP composed from the built graphics file, with the sheets as
    // the game screen places them (otherPMAP with its alpha map, heroPMAP).
    // With a colour other than 0, the hero's colour table turns the face's
    // hair (its colour given back in *hair) to it; else he has none.
    void ComposeBuiltBar(UInt16 hairColour = 0, UInt16* hair = nullptr)
    {
        const FileClass saved = grafxFILE;
        ASSERT_TRUE(OpenBuiltFile(grafxFILE, std::string(GH3_DATA_FOLDER) + "/GH3 Graphics"));
        pixmaps.MakeWithAlpha(&otherPMAP, Rect{0, 0, 600, 680}, 0x7FFF);
        pixmaps.Make(&heroPMAP, Rect{0, 0, 480, 640}, 0x7FFF);
        PushFile();
        SwitchFile(&grafxFILE);
        PlacePicture_Point(mac::FourCC("PICT"), "Other Stuff"_p, otherPMAP, 0, 0, nullptr, nullptr);
        PlacePicture_Point(mac::FourCC("PICT"), "Other Stuff (alpha)"_p, GetPixMapAlpha(otherPMAP), 0, 0, nullptr,
                           nullptr);
        PlacePicture_Point(mac::FourCC("PICT"), "Hero Animations"_p, heroPMAP, 0, 0, nullptr, nullptr);
        PopFile();
        const Ptr savedTable = heroFILE.colorTable;
        heroFILE.colorTable = nullptr;
        if (hairColour) {
            const UInt16 h = PixelAt(heroPMAP, facePICT.left + 7, facePICT.top + 3);
            if (hair) *hair = h;
            const SInt16 savedDepth = APPL.gameDepth;
            APPL.gameDepth = 16;
            NewLookupTable(&heroFILE.colorTable);
            APPL.gameDepth = savedDepth;
            EXPECT_TRUE(heroFILE.colorTable);
            if (heroFILE.colorTable) reinterpret_cast<UInt16*>(heroFILE.colorTable)[h] = hairColour;
        }
        Fill(statusPMAP, kStale);
        BuildStatusBar();
        CloseFile(&grafxFILE);
        grafxFILE = saved;
        DisposeLookupTable(&heroFILE.colorTable);
        heroFILE.colorTable = savedTable;
    }

    SwappedPixMaps pixmaps;
    mac::CTabHandle savedClut = nullptr;
    SInt8 savedHealth = 0;
    UInt8 savedPoison = 0;
    UInt8 savedScore = 0;
    UInt8 savedPowers[4] = {};
};

TEST_F(StatusBarTest, HealthBarLengthAndColourFollowHealthAndPoison)
{
    mac::RGBColor blend1{}, blend59{};
    BlendRGBColors((*mainCLUT)->ctTable[kHealthLowColor].rgb, (*mainCLUT)->ctTable[kHealthHighColor].rgb, &blend1, 1,
                   60);
    BlendRGBColors((*mainCLUT)->ctTable[kHealthLowColor].rgb, (*mainCLUT)->ctTable[kHealthHighColor].rgb, &blend59, 59,
                   60);
    const struct {
        SInt8 health;
        UInt8 poison;
        int length;
        UInt16 colour;
    } cases[] = {
        {100, 0, 66, Entry(kHealthHighColor)},
        {80, 0, 52, Entry(kHealthHighColor)},
        {79, 0, 52, Pixel15(blend59)},
        {50, 0, 33, 0},
        {21, 0, 13, Pixel15(blend1)},
        {20, 0, 13, Entry(kHealthDyingColor)},
        {50, 2, 33, Entry(kHealthPoisonColor)},
        {10, 2, 6, Entry(kHealthDyingColor)},
        {50, 1, 33, 0},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Fill(buildPMAP, statusBAR.healthRect, kStale);
        HERO.health = c.health;
        HERO.conditionFlags[kCondPoisonKind] = c.poison;
        HeroHealth(0);
        SCOPED_TRACE(testing::Message() << "health " << int(c.health) << " poison " << int(c.poison));
        // The whole health rect comes back from backPMAP around the bar.
        EXPECT_EQ(PixelAt(buildPMAP, statusBAR.healthRect.left, statusBAR.healthRect.top), kBack);
        EXPECT_EQ(PixelAt(buildPMAP, 242, kBarRow), kBack);
        EXPECT_EQ(BarLength(), c.length);
        if (c.colour) {
            EXPECT_EQ(PixelAt(buildPMAP, 243, kBarRow), c.colour);
        }
        // The bar is 6 rows high: inset by 5 from the 16-row rect.
        if (c.length) {
            EXPECT_NE(PixelAt(buildPMAP, 243, 449), kBack);
            EXPECT_NE(PixelAt(buildPMAP, 243, 454), kBack);
            EXPECT_EQ(PixelAt(buildPMAP, 243, 448), kBack);
            EXPECT_EQ(PixelAt(buildPMAP, 243, 455), kBack);
        }
    }
    SavePicture(buildPMAP, statusBAR.barRect, "status-health");
}

TEST_F(StatusBarTest, HealthChangesHeldToTheRangeAndStopAfterTheVillain)
{
    HERO.health = 95;
    HeroHealth(10);
    EXPECT_EQ(HERO.health, 100);
    EXPECT_EQ(BarLength(), 66);
    HeroHealth(-150);
    EXPECT_EQ(HERO.health, 0);
    EXPECT_EQ(BarLength(), 0);

    morvaskDEFEAT = 1;
    Fill(buildPMAP, statusBAR.healthRect, kStale);
    HeroHealth(50);
    morvaskDEFEAT = 0;
    EXPECT_EQ(HERO.health, 0);
    EXPECT_EQ(PixelAt(buildPMAP, 243, kBarRow), kStale) << "the bar is not redrawn either";
}

// A lost life: only a dead hero outside training loses one; the last one
// lost ends the game (the profile back to its last save, which for a hero
// without a file is a new one).
TEST_F(StatusBarTest, ALostLifeIsTakenOnlyFromADeadHeroOutsideTraining)
{
    const UInt8 savedAlive = HERO.alive, savedHelp = helpSYST.active;
    const SInt8 savedLives = heroFILE.info.currentLives;
    struct Case {
        UInt8 alive, training;
        SInt8 lives, livesAfter;
        UInt8 over, redrawn;
    };
    const Case cases[] = {
        {0, 0, 3, 2, 0, 1},
        {1, 0, 3, 3, 0, 0},
        {0, 1, 3, 3, 0, 0},
        {0, 0, 0, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alive " << int(c.alive) << ", training " << int(c.training) << ", lives "
                                        << int(c.lives));
        HERO.alive = c.alive;
        helpSYST.active = c.training;
        heroFILE.info.currentLives = c.lives;
        gameOVER = 0;
        Fill(buildPMAP, statusBAR.livesRect, kStale);
        HeroLoseLife();
        EXPECT_EQ(gameOVER, c.over);
        if (c.livesAfter >= 0) {
            EXPECT_EQ(heroFILE.info.currentLives, c.livesAfter);
        }
        EXPECT_EQ(PixelAt(buildPMAP, statusBAR.livesRect.left, statusBAR.livesRect.top) != kStale, c.redrawn != 0);
    }
    gameOVER = 0;
    HERO.alive = savedAlive;
    helpSYST.active = savedHelp;
    heroFILE.info.currentLives = savedLives;
}

// The clock's step redraws the bar's day only while a game runs.
TEST_F(StatusBarTest, TheClockRedrawsTheDayDuringPlay)
{
    const Time savedTime = gameTIME;
    const UInt8 savedRunning = timeINFO.running, savedPlay = gamePLAY;
    const SInt32 savedDay = heroFILE.day;
    timeINFO.running = 1;
    for (UInt8 play : {UInt8(0), UInt8(1)}) {
        gamePLAY = play;
        gameTIME.Set(23, 59, 56);
        Fill(buildPMAP, statusBAR.dayRect, kStale);
        DayNightProcess();
        EXPECT_EQ(PixelAt(buildPMAP, statusBAR.dayRect.left, statusBAR.dayRect.top) != kStale, play != 0)
            << "gamePLAY " << int(play);
    }
    gameTIME = savedTime;
    timeINFO.running = savedRunning;
    gamePLAY = savedPlay;
    heroFILE.day = savedDay;
}

TEST_F(StatusBarTest, PowerChangeWaitsForTheRunningAnimation)
{
    SizeEveryFrame(20, 24);
    heroFILE.powers[1] = 0;
    heroFILE.info.score = 0;
    // While statPOW animates, the call changes neither the profile, the
    // sprite, the score nor the bar.
    statPOW.on = 1;
    statPOW.spriteColor.alpha = 17;
    const Rect before = statPOW.rect;
    StatusPower(1, 1);
    EXPECT_EQ(heroFILE.powers[1], 0);
    EXPECT_EQ(statPOW.spriteColor.alpha, 17);
    EXPECT_EQ(statPOW.rect.left, before.left);
    EXPECT_EQ(heroFILE.info.score, 0);
    EXPECT_EQ(statusBAR.blink[1], 0);
    EXPECT_EQ(gameSAVE, 0);
    EXPECT_EQ(PixelAt(buildPMAP, statusBAR.scoreRect.left + 1, statusBAR.scoreRect.top + 1), kStale);

    // Once it has ended, the power fades in, centred on its slot, and the
    // score it adds is shown and glows.
    statPOW.on = 0;
    StatusPower(1, 1);
    EXPECT_EQ(heroFILE.powers[1], 1);
    EXPECT_EQ(statPOW.on, 1);
    EXPECT_EQ(statPOW.action, powerFRAME_ID);
    EXPECT_EQ(statPOW.frameIndex, 1);
    EXPECT_EQ(statPOW.spriteColor.alpha, 0);
    EXPECT_EQ(statPOW.animDir, 1);
    const Rect& slot = statusBAR.powerRect[1];
    EXPECT_EQ(statPOW.rect.left + 10, slot.left + (slot.right - slot.left) / 2);
    EXPECT_EQ(statPOW.rect.top + 12, slot.top + (slot.bottom - slot.top) / 2);
    EXPECT_EQ(heroFILE.info.score, 3);
    EXPECT_EQ(statusBAR.blink[1], 32);
    EXPECT_EQ(gameSAVE, 1);

    // The same state again, or a number outside 0..3, does nothing.
    statPOW.on = 0;
    StatusPower(1, 1);
    StatusPower(4, 1);
    StatusPower(-1, 1);
    EXPECT_EQ(statPOW.on, 0);
    // Taking a power away fades it out.
    StatusPower(1, 0);
    EXPECT_EQ(heroFILE.powers[1], 0);
    EXPECT_EQ(statPOW.spriteColor.alpha, 32);
    EXPECT_EQ(statPOW.animDir, -1);
}

TEST_F(StatusBarTest, BarAnimationsEndSoTheNextChangeIsTaken)
{
    SizeEveryFrame(20, 24);
    heroFILE.powers[2] = 0;
    StatusPower(2, 1);
    int ticks = 0;
    while (statPOW.on && ticks < 100) {
        AnimateStatusSprites();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11) << "3 alpha a tick, off above 31";
    StatusPower(2, 0);
    ticks = 0;
    while (statPOW.on && ticks < 100) {
        AnimateStatusSprites();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11) << "3 alpha a tick down from 32, off below 1";
    EXPECT_EQ(heroFILE.powers[2], 0);

    // An armour piece put on glows down from 48 and is off below 33.
    const UInt8 savedArmor = heroFILE.armor[1];
    heroFILE.armor[1] = 0;
    StatusArmor(1, 1, 0);
    EXPECT_EQ(heroFILE.armor[1], 1);
    ticks = 0;
    while (statARMOR[1].on && ticks < 100) {
        AnimateStatusSprites();
        ++ticks;
    }
    EXPECT_EQ(ticks, 16);
    heroFILE.armor[1] = savedArmor;
    statARMOR[1].Reset();
    statARMOR[1].on = 0;
}

// The built pictures: the face over the back, so the back shows in the
// health bar's place and the frame round the bar; the icons cut from the
// built sheets at their places: the items and the day whole where they are
// drawn, the hero's face through his colour table, the score's star through
// the other-stuff sheet's alpha map, and the skill plate of the hero's skill.
TEST_F(StatusBarTest, ComposedFromTheBuiltBackAndFace)
{
    if (!HasBuiltData()) GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
    // The hero's colour table turns the face's hair blue.
    UInt16 hair = 0;
    constexpr UInt16 kBlue = Rgb15(0, 0, 31);
    ASSERT_NO_FATAL_FAILURE(ComposeBuiltBar(kBlue, &hair));

    const Rect& bar = statusBAR.barRect;
    SavePicture(statusPMAP, bar, "status-composed");
    // Nothing of what was there before, and nothing see-through, is left.
    for (int y = bar.top; y < bar.bottom; ++y)
        for (int x = bar.left; x < bar.right; ++x) {
            const UInt16 p = PixelAt(statusPMAP, x, y);
            ASSERT_TRUE(p != kStale && p != 0x7FFF) << x << ", " << y;
        }
    // The face's frame at the edges; the back (one of its two grain colours)
    // in the health bar's place, in the name box and between the icons.
    const UInt16 edge = PixelAt(statusPMAP, 0, 460);
    EXPECT_EQ(PixelAt(statusPMAP, 639, 460), edge);
    EXPECT_EQ(PixelAt(statusPMAP, 320, 440), edge);
    EXPECT_NE(PixelAt(statusPMAP, 260, kBarRow), edge);
    EXPECT_NE(PixelAt(statusPMAP, 60, 460), edge);
    // The day corner: the bottom-right 12 x 8 of the day rect.
    EXPECT_EQ(statusBAR.dayCornerRect.left, statusBAR.dayRect.right - 12);
    EXPECT_EQ(statusBAR.dayCornerRect.top, statusBAR.dayRect.bottom - 8);

    // Every drawn pixel of an icon lands at its place; the key colour leaves
    // the bar. The face's hair comes out blue.
    const struct {
        const char* what;
        mac::PixMapHandle sheet;
        Rect pict;
        Rect at;
    } icons[] = {
        {"rocks", otherPMAP, itemPICT[0], statusBAR.rocksRect},
        {"elixirs", otherPMAP, itemPICT[1], statusBAR.elixirsRect},
        {"warps", otherPMAP, itemPICT[2], statusBAR.warpsRect},
        {"bombs", otherPMAP, itemPICT[4], statusBAR.bombsRect},
        {"health", otherPMAP, itemPICT[5], statusBAR.healthRect},
        {"gas", otherPMAP, itemPICT[6], statusBAR.gasRect},
        {"keys", otherPMAP, itemPICT[8], statusBAR.keysRect},
        {"day", otherPMAP, sunmoonPICT, statusBAR.dayRect},
        {"face", heroPMAP, facePICT, statusBAR.livesRect},
    };
    for (const auto& i : icons) {
        SCOPED_TRACE(i.what);
        int drawn = 0, blue = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const UInt16 src = PixelAt(i.sheet, i.pict.left + x, i.pict.top + y);
                const UInt16 dst = PixelAt(statusPMAP, i.at.left + x, i.at.top + y);
                if (src == 0x7FFF) continue;
                ++drawn;
                const UInt16 expected = i.sheet == heroPMAP && src == hair ? kBlue : src;
                blue += dst == kBlue;
                ASSERT_EQ(dst, expected) << x << ", " << y;
            }
        EXPECT_GT(drawn, 40);
        if (i.sheet == heroPMAP) {
            EXPECT_GT(blue, 10);
        }
    }
    // The star: opaque in its middle, its halo blended with the bar under it.
    const Rect& star = statusBAR.scoreIconRect;
    EXPECT_EQ(star.right - star.left, 24);
    EXPECT_EQ(PixelAt(statusPMAP, star.left + 12, star.top + 12),
              PixelAt(otherPMAP, scorePICT.left + 12, scorePICT.top + 12));
    const mac::PixMapHandle alpha = GetPixMapAlpha(otherPMAP);
    const auto* alphaBase = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(alpha));
    int halo = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const UInt8 a = alphaBase[(scorePICT.top + y) * mac::GetPixRowBytes(alpha) + scorePICT.left + x];
            if (a == 0 || a >= 32) continue;  // weights in 32nds
            ++halo;
            EXPECT_NE(PixelAt(statusPMAP, star.left + x, star.top + y),
                      PixelAt(otherPMAP, scorePICT.left + x, scorePICT.top + y));
        }
    EXPECT_GT(halo, 20);

    // The skill plate of the hero's skill, whole in the skill place.
    const SInt8 savedSkill = heroFILE.skill;
    heroFILE.skill = 2;
    Fill(buildPMAP, statusBAR.skillRect, kStale);
    DisplaySkill();
    heroFILE.skill = savedSkill;
    const Rect& skill = statusBAR.skillRect;
    int plate = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) {
            const UInt16 src = PixelAt(otherPMAP, skillPICT[2].left + x, skillPICT[2].top + y);
            if (src == 0x7FFF) continue;
            ++plate;
            ASSERT_EQ(PixelAt(buildPMAP, skill.left + x, skill.top + y), src) << x << ", " << y;
        }
    EXPECT_GT(plate, 100);
    SavePicture(otherPMAP, Rect{516, 0, 560, 320}, "status-icons-sheet");
    SavePicture(heroPMAP, Rect{412, 0, 464, 144}, "hero-heads-sheet");
}

// What a player sees of the bar on entering a room: the bar composed from
// the built data, with its values drawn, whatever the screens before left in
// the back pixmap (white here). It matches tests/data/render/status-bar.png
// outside its text boxes; GH3_UPDATE_GOLDEN=1 writes the reference again
// (look at it before committing it).
TEST_F(StatusBarTest, ARoomEntryShowsTheBarBuiltFromTheData)
{
    if (!HasBuiltData()) GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
    ASSERT_NO_FATAL_FAILURE(ComposeBuiltBar());
    Fill(backPMAP, 0x7FFF);
    // No power, armour or stored weapon: their slots show the bar itself.
    UInt8 savedArmor[4];
    std::memcpy(savedArmor, heroFILE.armor, sizeof savedArmor);
    const SInt16 savedWeapon = heroFILE.weapon;
    for (int i = 0; i < 4; ++i) heroFILE.powers[i] = heroFILE.armor[i] = 0;
    heroFILE.weapon = 0;
    const SInt8 savedSkill = heroFILE.skill;
    heroFILE.skill = 0;

    // A room made in code, in a custom levels file of the test's own; the
    // home file holds the alpha maps' grey ramp.
    filetest::TempFolder folder;
    const FileClass savedHome = homeFILE;
    FileClass home;
    ASSERT_EQ(CreateFile(&home, "Home"_p, mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0,
                         filetest::DirIDOf(folder.path()), 0),
              mac::noErr);
    ASSERT_EQ(OpenFile(&home, 0, 1, 0), mac::noErr);
    const enginefiletest::Bytes ramp = enginefiletest::AlphaGreyRamp();
    mac::Handle rampHandle = nullptr;
    ASSERT_EQ(mac::PtrToHand(ramp.data(), &rampHandle, mac::Size(ramp.size())), mac::noErr);
    mac::AddResource(rampHandle, mac::FourCC("clut"), 129, ""_p);
    homeFILE = home;
    const SInt16 savedDepth = APPL.gameDepth;
    APPL.gameDepth = 16;
    // The entry sets the room's sky going (the default sky drifts); a room
    // made in code reads no sky pictures, so the map is put back as it was.
    const SkyMap savedSky = mainLEVEL.sky;
    {
        SavedRoomEntry saved;
        ASSERT_TRUE(saved.Use(folder.path()));
        FileClass f;
        ASSERT_EQ(CreateFile(&f, "Mine"_p, kLevelEditorCreator, kCustomLevelsFileType, 0,
                             filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        AddLevelsOptions("key");
        ASSERT_EQ(AddCodeRoom(200, "Hall", 20, 14, "key"_p), 0);
        ASSERT_EQ(CloseFile(&f), mac::noErr);
        ASSERT_EQ(GoToLevel("Hall"_p, 0, 0), 1);
        // The only report: a room made in code has no start.
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_NE(filetest::Text(mac::ReporterRecent(0)->message).find("has no start"), std::string::npos);
        mainLEVEL.Dispose();
    }
    mainLEVEL.sky = savedSky;
    APPL.gameDepth = savedDepth;
    homeFILE = savedHome;
    CloseFile(&home);
    std::memcpy(heroFILE.armor, savedArmor, sizeof savedArmor);
    heroFILE.weapon = savedWeapon;
    heroFILE.skill = savedSkill;

    const Rect& bar = statusBAR.barRect;
    const int w = bar.right - bar.left, h = bar.bottom - bar.top;
    std::vector<UInt16> shown(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shown[std::size_t(y * w + x)] = PixelAt(buildPMAP, bar.left + x, bar.top + y);
    const std::string reference = refpicture::ReferencePath("status-bar");
    if (const char* update = std::getenv("GH3_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(refpicture::WritePng(reference, refpicture::ToRgb(shown), w, h)) << reference;
    }
    const std::vector<UInt16> expected = refpicture::ReadPng(reference, w, h);
    ASSERT_EQ(expected.size(), shown.size()) << "no " << w << " x " << h << " reference picture at " << reference;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y * w + x);
            wrong += !refpicture::InStatusTextBox(bar.left + x, bar.top + y) && shown[i] != expected[i];
        }
    if (wrong) {
        const std::string got = refpicture::OutputFolder() + "/status-bar-actual.png";
        refpicture::WritePng(got, refpicture::ToRgb(shown), w, h);
        ADD_FAILURE() << wrong << " pixels of the bar differ from " << reference << "; it is in " << got;
    }
}

// Relative luminance (0..1) of a 5-5-5 pixel, and the contrast of two (1 to
// 21, as for text on a screen).
double Luminance(UInt16 p)
{
    auto lin = [](int c) {
        const double v = c / 31.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((p >> 10) & 31) + 0.7152 * lin((p >> 5) & 31) + 0.0722 * lin(p & 31);
}
double Contrast(UInt16 a, UInt16 b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The counts and the room name on the bar built from the data: the text is
// read easily on the bar behind it (the median contrast of its pixels with
// the bar's own there at least 3), and a long room name is drawn whole
// inside its box, shrunk to fit rather than cut at the box's edges.
TEST_F(StatusBarTest, CountsAndTheRoomNameAreReadableAndFitTheirBoxes)
{
    if (!HasBuiltData()) GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
    ASSERT_NO_FATAL_FAILURE(ComposeBuiltBar());
    PlaceStatusBarPicture();
    const HeroInfo savedInfo = heroFILE.info;
    Str31 savedName;
    std::memcpy(savedName, mainLEVEL.name, sizeof savedName);
    heroFILE.info.rocks = 88;
    heroFILE.info.keys = 8;
    CToPStr("Morvask's Throne Room", mainLEVEL.name);
    DisplayRocks();
    DisplayKeys();
    DrawLevelName();
    heroFILE.info = savedInfo;
    std::memcpy(mainLEVEL.name, savedName, sizeof savedName);

    // The pixels the text changed in a box, and their contrast with the bar.
    auto text = [](const Rect& box) {
        std::vector<double> contrasts;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const UInt16 bar = PixelAt(statusPMAP, x, y), shown = PixelAt(buildPMAP, x, y);
                if (shown != bar) contrasts.push_back(Contrast(shown, bar));
            }
        std::sort(contrasts.begin(), contrasts.end());
        return contrasts;
    };
    for (const Rect* box : {&statusBAR.rocksRect, &statusBAR.keysRect, &statusBAR.nameRect}) {
        const std::vector<double> contrasts = text(*box);
        ASSERT_GT(contrasts.size(), 10u) << "no text drawn at " << box->left;
        EXPECT_GE(contrasts[contrasts.size() / 2], 3.0) << "the text at " << box->left << " is hard to read";
    }
    // The name box's two outer columns on each side show the bar alone.
    const Rect& name = statusBAR.nameRect;
    for (int y = name.top; y < name.bottom; ++y)
        for (int x : {int(name.left), name.left + 1, name.right - 2, name.right - 1})
            EXPECT_EQ(PixelAt(buildPMAP, x, y), PixelAt(statusPMAP, x, y))
                << "the name reaches the box's edge at " << x << ", " << y;
    SavePicture(buildPMAP, statusBAR.barRect, "status-bar-long-name");
}

// Without the "Other Stuff" sheet the bar is built and the armour drawn
// without that sheet's pictures: nothing is reported, nothing stops.
TEST_F(StatusBarTest, WithoutTheOtherStuffSheetTheBarGoesWithoutItsPictures)
{
    const mac::PixMapHandle savedOther = otherPMAP;
    const Rect savedScore = scorePICT, savedFace = facePICT, savedArmor = armorFRAME[0].frameRect;
    const UInt8 savedArmorOn = heroFILE.armor[0];
    otherPMAP = nullptr;
    scorePICT = Rect{0, 0, 24, 24};
    facePICT = Rect{};
    armorFRAME[0].frameRect = Rect{0, 0, 16, 16};
    heroFILE.armor[0] = 1;
    mac::ReporterReset();

    Fill(statusPMAP, kBack);
    BuildStatusBar();
    DisplayPowers();
    EXPECT_EQ(mac::ReporterCount(), 0);
    // The armour's slot shows the bar as statusPMAP holds it.
    const Rect& slot = statusBAR.armorRect[0];
    EXPECT_EQ(PixelAt(buildPMAP, slot.left + 8, slot.top + 8), PixelAt(statusPMAP, slot.left + 8, slot.top + 8));

    otherPMAP = savedOther;
    scorePICT = savedScore;
    facePICT = savedFace;
    armorFRAME[0].frameRect = savedArmor;
    heroFILE.armor[0] = savedArmorOn;
}

TEST(StatusBarText, LongNamesSplitAfterTheWordsThatFit)
{
    // The limit is set by the font in use, so it is measured here.
    const SInt16 limit = mac::StringWidth("Great Hall "_p);
    TextSplit s = SplitText("Great Hall Of Kings"_p, limit);
    ASSERT_TRUE(s.twoLines);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.line1 + 1), s.line1[0]), "Great Hall ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.line2 + 1), s.line2[0]), "Of Kings");

    // The first word stays on line 1 even when it alone is too wide.
    s = SplitText("Greatest Hall X"_p, 1);
    ASSERT_TRUE(s.twoLines);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.line1 + 1), s.line1[0]), "Greatest ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.line2 + 1), s.line2[0]), "Hall X");

    // One word, or a name within the limit, is one line.
    s = SplitText("Unsplittablest"_p, 1);
    EXPECT_FALSE(s.twoLines);
    EXPECT_EQ(s.line1[0], 14);
    s = SplitText("Ant Hut"_p, 1000);
    EXPECT_FALSE(s.twoLines);
}

}  // namespace

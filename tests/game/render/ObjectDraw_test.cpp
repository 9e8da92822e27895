// The objects' drawers: the order of the two weapon passes, the hero's
// swung sword, the recipes of extras, items and treasure, the barrier's
// brightness, the back layer's fires, the switch's fatal case and the
// shadows the gates, the chain switch, hooked weapons and treasure cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Alerts.h"
#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "platform/Controls.h"
#include "platform/Reporter.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/render/TiledRoomFixture.h"

namespace {

using rendertest::Fill;
using rendertest::PixelAt;
using rendertest::Rgb15;

constexpr UInt16 kObjectGround = Rgb15(4, 8, 4);
constexpr UInt16 kOtherColour = Rgb15(31, 0, 0);  // the sheets, one colour each
constexpr UInt16 kSpecColour = Rgb15(0, 31, 0);
constexpr UInt16 kSkyColour = Rgb15(0, 0, 31);
constexpr UInt16 kEnemyColour = Rgb15(31, 31, 0);
constexpr UInt16 kHeroSheet = Rgb15(31, 0, 31);
constexpr UInt16 kOwnColour = Rgb15(0, 31, 31);  // a sprite's own sheet
constexpr UInt16 kMapped = Rgb15(10, 20, 30);    // what the test's lookup table makes of any pixel

// Column k of every sheet (x 8k to 8k + 8) is painted in Stripe(k).
constexpr UInt16 Stripe(int k)
{
    return Rgb15(3 + 4 * k, 16, 7);
}
constexpr Rect StripeRect(int k)
{
    return Rect{0, SInt16(8 * k), 8, SInt16(8 * k + 8)};
}

// A frame array of `n` 8 x 8 frames, frame k on stripe k.
struct ObjectFrames {
    explicit ObjectFrames(int n) : frames(std::size_t(n))
    {
        for (int k = 0; k < n; ++k) frames[std::size_t(k)].frameRect = StripeRect(k);
        frames[0].SetArraySize(SInt16(n));
        frames[0].SetFrameCount(SInt16(n));
    }
    const Frame* First() const { return frames.data(); }
    std::vector<Frame> frames;
};

// The pixel the engine's RGB blit makes of `source` over `ground` with the
// given factors.
UInt16 Blit(UInt16 ground, UInt16 source, UInt16 factor, UInt16 alpha)
{
    mac::PixMapHandle src = tiledroom::MakePixMap(16, 1, 1), dst = tiledroom::MakePixMap(16, 1, 1);
    tiledroom::Pixel(src, 0, 0) = source;
    tiledroom::Pixel(dst, 0, 0) = ground;
    const Rect r{0, 0, 1, 1};
    CopySpriteRGB(src, dst, nullptr, &r, &r, nullptr, 0, -1, nullptr, TempRGBA(factor, factor, factor, alpha), 0, 0, 0,
                  nullptr, nullptr, nullptr);
    const UInt16 out = tiledroom::Pixel(dst, 0, 0);
    DestroyPixMap(&src);
    DestroyPixMap(&dst);
    return out;
}

// Every sprite and pool the drawers read, switched off and without frames.
void ClearObjects()
{
    auto clear = [](SpriteClass& s) {
        s.on = 0;
        s.frame = nullptr;
    };
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) clear(_WEAP[i]);
    for (Array<SpriteGH>* pool : {&_EXTRA, &_FIRE, &_BOSSPOW, &_SPEC, &_FLY, &_STALAC})
        for (UInt32 i = 0; i < pool->Size(); ++i) clear((*pool)[i]);
    for (UInt32 i = 0; i < _ITEM.Size(); ++i) clear(_ITEM[i]);
    for (SpriteGH* s : {&SPELL, &DOOR, &BOLT, &BARRIER, &SWITCH, &WATER, &statPOW}) clear(*s);
    for (SpriteGH& s : statARMOR) clear(s);
    topWEAP = nullptr;
}

// The sheets as one-colour 64 x 64 pixmaps with the stripes on top, a
// 160 x 120 build pixmap as the view.
class ObjectDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        const Rect sheet{0, 0, 64, 64};
        pixmaps.Make(&buildPMAP, Rect{0, 0, 120, 160}, kObjectGround);
        for (auto [pm, colour] : {std::pair{&otherPMAP, kOtherColour}, std::pair{&specPMAP, kSpecColour},
                                  std::pair{&skyStuffPMAP, kSkyColour}, std::pair{&enemyPMAP, kEnemyColour},
                                  std::pair{&heroPMAP, kHeroSheet}, std::pair{&ownSheet, kOwnColour}}) {
            pixmaps.MakeWithAlpha(pm, sheet, colour);
            for (int k = 1; k < 8; ++k) Fill(*pm, StripeRect(k), Stripe(k));
            rendertest::FillAlpha(*pm, 32);
        }
        savedView = viewRECT;
        viewRECT = Rect{0, 0, 120, 160};
        savedGlow = glowFRAME[0].frameRect;
        glowFRAME[0].frameRect = Rect{0, 0, 40, 40};
        ClearObjects();
        shadowMode = 0;
    }
    void TearDown() override
    {
        ClearObjects();
        shadowMode = 0;
        viewRECT = savedView;
        glowFRAME[0].frameRect = savedGlow;
    }

    // The sprite on, in `action`, on frame `index` of `frames`, drawn at
    // (h, v) at the frame's size, clipped to the view.
    template <typename S>
    S& Put(S& s, SInt16 action, const Frame* frames, SInt8 index, SInt16 h, SInt16 v)
    {
        s.Reset();
        s.action = action;
        s.frame = const_cast<Frame*>(frames);
        s.frameIndex = index;
        s.drawRect = Rect{v, h, SInt16(v + 8), SInt16(h + 8)};
        s.drawClipRect = viewRECT;
        s.pixMap = ownSheet;
        s.on = 1;
        return s;
    }

    rendertest::SwappedPixMaps pixmaps;
    mac::PixMapHandle ownSheet = nullptr;
    ObjectFrames stripes{8};
    Rect savedView{}, savedGlow{};
};

// The weapons behind (drawPass 0) come first; of those in front, topWEAP
// is drawn last whatever its slot, the others from the top slot down.
TEST_F(ObjectDrawTest, WeaponPassesDrawTheTopWeaponLast)
{
    const struct Case {
        const char* name;
        int top;       // slot of topWEAP, -1 none
        int behind;    // slot with drawPass 0, -1 none
        UInt16 passA;  // what DrawWeaponsA leaves
        UInt16 passB;  // what DrawWeaponsB then leaves
    } cases[] = {
        {"no top weapon: the lowest slot last", -1, -1, kObjectGround, Stripe(3)},
        {"top weapon in the top slot", 9, -1, kObjectGround, Stripe(1)},
        {"top weapon in the middle", 5, -1, kObjectGround, Stripe(2)},
        {"one behind", -1, 5, Stripe(2), Stripe(3)},
        {"the top weapon behind is not drawn in front", 5, 5, Stripe(2), Stripe(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(buildPMAP, kObjectGround);
        // Slots 9, 5, 2 on stripes 1, 2, 3, all at (20, 20).
        for (auto [slot, k] : {std::pair{9, 1}, std::pair{5, 2}, std::pair{2, 3}}) {
            Weapon& w = Put(_WEAP[UInt32(slot)], maceFRAME_ID, stripes.First(), SInt8(k), 20, 20);
            w.drawPass = slot == c.behind ? 0 : 1;
        }
        topWEAP = c.top >= 0 ? &_WEAP[UInt32(c.top)] : nullptr;
        DrawWeaponsA();
        EXPECT_EQ(PixelAt(buildPMAP, 24, 24), c.passA);
        EXPECT_EQ(weapNum, -1);
        DrawWeaponsB();
        EXPECT_EQ(PixelAt(buildPMAP, 24, 24), c.passB);
        EXPECT_EQ(weapNum, -1);
    }
}

// The swung sword shows its wide picture (element 12) only in the hero's
// hand and in front.
TEST_F(ObjectDrawTest, OnlyTheHerosSwordInFrontShowsTheWidePicture)
{
    const Rect saved9 = swordFRAME[9].frameRect, saved12 = swordFRAME[12].frameRect;
    Weapon* const savedWeapon = HERO.weapon;
    swordFRAME[9].frameRect = StripeRect(1);
    swordFRAME[12].frameRect = StripeRect(2);
    const struct Case {
        const char* name;
        bool heros;
        UInt8 pass;
        UInt16 shown;
    } cases[] = {
        {"the hero's, in front", true, 1, Stripe(2)},
        {"a henchman's, in front", false, 1, Stripe(1)},
        {"the hero's, behind", true, 0, Stripe(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(buildPMAP, kObjectGround);
        Weapon& sword = Put(_WEAP[4], swordFRAME_ID, swordFRAME, 9, 30, 30);
        sword.drawPass = c.pass;
        HERO.weapon = c.heros ? &sword : nullptr;
        DrawWeaponsA();
        DrawWeaponsB();
        EXPECT_EQ(PixelAt(buildPMAP, 34, 34), c.shown);
    }
    HERO.weapon = savedWeapon;
    swordFRAME[9].frameRect = saved9;
    swordFRAME[12].frameRect = saved12;
}

// The armour icons take their red and blue from their glow level, over the
// bar's background restored from backPMAP; not in the shadow pass.
TEST_F(ObjectDrawTest, ArmourIconsGlowFromTheirGlowLevel)
{
    pixmaps.Make(&backPMAP, Rect{0, 0, 120, 160}, Rgb15(1, 2, 3));
    const Rect savedBar = statusBAR.barRect;
    statusBAR.barRect = Rect{0, 0, 120, 160};
    SpriteGH& icon = Put(statARMOR[2], armorFRAME_ID, stripes.First(), 4, 50, 50);
    icon.rect = Rect{100, 100, 108, 108};  // screen coordinates
    icon.glow = 48;
    shadowMode = 1;
    DrawWeaponsB();
    EXPECT_EQ(icon.spriteColor.red, 32);
    EXPECT_EQ(PixelAt(buildPMAP, 104, 104), kObjectGround);
    shadowMode = 0;
    Fill(buildPMAP, Rect{98, 98, 110, 110}, kObjectGround);
    DrawWeaponsB();
    EXPECT_EQ(icon.spriteColor.red, 42);  // 32 + 16 x 0.65
    EXPECT_EQ(icon.spriteColor.blue, 48);
    EXPECT_EQ(icon.spriteColor.green, 32);
    EXPECT_NE(PixelAt(buildPMAP, 104, 104), kObjectGround);
    EXPECT_EQ(PixelAt(buildPMAP, 54, 54), kObjectGround);  // not at its draw rect
    statusBAR.barRect = savedBar;
}

// The sheet, picture and skips of the extras, the fire pool, the boss
// projectiles, orb shines and moths: one object at a time, the colour at
// its centre.
TEST_F(ObjectDrawTest, ExtrasDrawEachKindFromItsSheet)
{
    std::vector<UInt16> mapAll(32768, kMapped);
    const Rect savedPuff2 = puffFRAME[2].frameRect, savedPuff6 = puffFRAME[6].frameRect;
    puffFRAME[2].frameRect = StripeRect(2);
    puffFRAME[6].frameRect = StripeRect(6);
    enum Pool { kExtraPool, kFirePool, kBossPowPool, kSpecPool, kFlyPool };
    const struct Case {
        const char* name;
        Pool pool;
        SInt16 action;
        UInt8 kind;
        UInt8 front;
        SInt8 glow;
        UInt16 shown;
    } cases[] = {
        {"wall clock: the switch's", kExtraPool, wallclockFRAME_ID, 0, 0, 24, kObjectGround},
        {"fire: the switch's", kExtraPool, fireFRAME_ID, 0, 1, 24, kObjectGround},
        {"candle glow: the switch's", kExtraPool, glowFRAME_ID, 0, 1, 24, kObjectGround},
        {"slots: the switch's", kExtraPool, slotsFRAME_ID, 0, 1, 24, kObjectGround},
        {"cogwheel in front", kExtraPool, cogwheelFRAME_ID, 0, 1, 24, kSpecColour},
        {"cogwheel behind: the switch's", kExtraPool, cogwheelFRAME_ID, 0, 0, 24, kObjectGround},
        {"puff of kind 1: a row lower", kExtraPool, puffFRAME_ID, 1, 0, 24, Stripe(6)},
        {"water splash through its table", kExtraPool, splashFRAME_ID, 0, 0, 24, kMapped},
        {"splash of kind 3 as it is", kExtraPool, splashFRAME_ID, 3, 0, 24, kOtherColour},
        {"splash of kind 4: nothing", kExtraPool, splashFRAME_ID, 4, 0, 24, kObjectGround},
        {"falling leaf from its own sheet", kExtraPool, leafFRAME_ID, 0, 0, 24, kOwnColour},
        {"anything else from its own sheet", kExtraPool, noactionFRAME_ID, 0, 0, 24, kOwnColour},
        {"thrown rock from the hero's sheet", kFirePool, rockFRAME_ID, 0, 0, 24, kHeroSheet},
        {"acid drop through its table", kFirePool, noactionFRAME_ID, 0, 0, 24, kMapped},
        {"dragon fire", kBossPowPool, dragfireFRAME_ID, 0, 0, 24, kSkyColour},
        {"unknown boss projectile: nothing", kBossPowPool, noactionFRAME_ID, 0, 0, 24, kObjectGround},
        {"orb shine of the extras", kSpecPool, orbshineFRAME_ID, 3, 0, 32, kSkyColour},
        {"orb shine of the extras, dark", kSpecPool, orbshineFRAME_ID, 3, 0, 0, kObjectGround},
        {"orb shine of the items: not here", kSpecPool, orbshineFRAME_ID, 2, 0, 32, kObjectGround},
        {"moth", kFlyPool, noactionFRAME_ID, 0, 0, 24, kOtherColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjects();
        Fill(buildPMAP, kObjectGround);
        Array<SpriteGH>* pools[] = {&_EXTRA, &_FIRE, &_BOSSPOW, &_SPEC, &_FLY};
        Array<SpriteGH>& pool = *pools[c.pool];
        SpriteGH& s = Put(pool[pool.Size() - 1], c.action, stripes.First(), 0, 60, 60);
        if (c.action == puffFRAME_ID) s.frameIndex = 2;
        s.kind = c.kind;
        s.frontFlag = c.front;
        s.glow = c.glow;
        s.lookup = Ptr(mapAll.data());
        s.alphaPixMap = GetPixMapAlpha(ownSheet);
        DrawExtras();
        EXPECT_EQ(PixelAt(buildPMAP, 64, 64), c.shown);
        EXPECT_EQ(extraNum, -1);
    }
    puffFRAME[2].frameRect = savedPuff2;
    puffFRAME[6].frameRect = savedPuff6;
}

// Items by layer: a trophy only in DrawTreasure, an item of kind -1 only
// as a splash or armour, every one lowered by its bob offset and its rect
// left as it was.
TEST_F(ObjectDrawTest, ItemsAndTreasureByLayerAndKind)
{
    Rect savedItem = itemPICT[3];
    itemPICT[3] = StripeRect(5);  // kind 4
    const struct Case {
        const char* name;
        SInt16 action;
        UInt8 kind;
        UInt8 front;
        UInt16 items0, treasure0, items1;  // at the bobbed spot after each call
    } cases[] = {
        {"item of kind 4 behind", noactionFRAME_ID, 4, 0, Stripe(5), Stripe(5), Stripe(5)},
        {"item of kind 4 in front", noactionFRAME_ID, 4, 1, kObjectGround, kObjectGround, Stripe(5)},
        {"item of kind 0: no picture", noactionFRAME_ID, 0, 0, kObjectGround, kObjectGround, kObjectGround},
        {"item of kind -1", noactionFRAME_ID, 255, 0, kObjectGround, kObjectGround, kObjectGround},
        {"armour of kind -1", armorFRAME_ID, 255, 0, kOtherColour, kOtherColour, kOtherColour},
        {"trophy", trophyFRAME_ID, 0, 0, kObjectGround, kSpecColour, kSpecColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(buildPMAP, kObjectGround);
        ItemGH& item = Put(_ITEM[7], c.action, stripes.First(), 0, 80, 40);
        item.kind = c.kind;
        item.frontFlag = c.front;
        item.extraFlags[1] = UInt8(SInt8(-3));  // the bob offset: 3 px higher
        const Rect before = item.drawRect;
        DrawItems(0);
        EXPECT_EQ(PixelAt(buildPMAP, 84, 37), c.items0);
        EXPECT_EQ(PixelAt(buildPMAP, 84, 46), kObjectGround);  // the rect's last row, below the bobbed picture
        DrawTreasure(0);
        EXPECT_EQ(PixelAt(buildPMAP, 84, 37), c.treasure0);
        DrawItems(1);
        DrawTreasure(1);
        EXPECT_EQ(PixelAt(buildPMAP, 84, 37), c.items1);
        EXPECT_TRUE(mac::EqualRect(&item.drawRect, &before));
        EXPECT_EQ(itemNum, -1);
    }
    itemPICT[3] = savedItem;
}

// The gate slides through its opening: the opening's mask follows the gate
// (written into its clip rect) and the arch is drawn where the gate lies
// when shut. Without the mask picture the gate is drawn whole, without an
// arch.
TEST_F(ObjectDrawTest, GateMaskFollowsTheGateAndTheArchStays)
{
    const Rect savedMask = doormaskPICT, savedUp = doormaskUpPICT;
    doormaskUpPICT = StripeRect(5);
    // The mask: key colour (open) in its top four rows, solid below.
    const Rect mask{16, 48, 32, 56};
    Fill(otherPMAP, Rect{16, 48, 24, 56}, 0x7FFF);
    for (const Rect& m : {mask, Rect{0, 0, 0, 0}}) {
        SCOPED_TRACE(mac::EmptyRect(&m) ? "no mask picture" : "mask picture");
        doormaskPICT = m;
        Fill(buildPMAP, kObjectGround);
        SpriteGH& gate = Put(DOOR, gateFRAME_ID, stripes.First(), 1, 20, 20);
        gate.doorValues[0] = 100;  // shut at 100, now 4 px up
        gate.rect.top = 96;
        gate.clipRect = Rect{0, 0, 0, 0};
        DrawDoor();
        std::string column;
        for (int y = 18; y < 34; ++y)
            column += PixelAt(buildPMAP, 24, y) == Stripe(1) ? 'g' : PixelAt(buildPMAP, 24, y) == Stripe(5) ? 'a' : '.';
        if (mac::EmptyRect(&m)) {
            EXPECT_EQ(column, "..gggggggg......");
            EXPECT_TRUE(mac::EmptyRect(&gate.clipRect));
        } else {
            const Rect moved{12, 48, 28, 56};
            EXPECT_TRUE(mac::EqualRect(&gate.clipRect, &moved));
            // The gate's top half meets the solid part of the moved mask;
            // the arch lies 4 px lower than the gate, where it is shut.
            EXPECT_EQ(column, "......aaaaaaaa..");
        }
    }
    doormaskPICT = savedMask;
    doormaskUpPICT = savedUp;
}

TEST_F(ObjectDrawTest, BarrierBrightensWithItsFrame)
{
    const Rect savedPict = barrierPICT;
    barrierPICT = Rect{0, 0, 8, 8};
    for (SInt8 frame : {SInt8(0), SInt8(12), SInt8(24)}) {
        Fill(buildPMAP, kObjectGround);
        Put(BARRIER, noactionFRAME_ID, stripes.First(), 0, 10, 10).frameIndex = frame;
        DrawBarrier();
        const UInt16 b = UInt16(frame * 32 / 24);
        EXPECT_EQ(PixelAt(buildPMAP, 14, 14), Blit(kObjectGround, kOtherColour, b, 32)) << int(frame);
    }
    EXPECT_EQ(Blit(kObjectGround, kOtherColour, 16, 32), Rgb15(15, 0, 0));  // half brightness at frame 12
    barrierPICT = savedPict;
}

// The back layer's fires are painted in either pass, each time with their
// halo at the glow picture's full size; in front they are nobody's.
TEST_F(ObjectDrawTest, BackFiresArePaintedInBothPassesWithAFullSizeHalo)
{
    SpriteGH& fire = Put(_EXTRA[20], fireFRAME_ID, stripes.First(), 1, 60, 60);
    fire.glowColor = 0;
    fire.wasHit = 1;
    for (UInt8 pass : {1, 0}) {
        Fill(buildPMAP, kObjectGround);
        shadowMode = pass;
        rectW = 0;
        DrawSwitch();
        shadowMode = 0;
        EXPECT_EQ(PixelAt(buildPMAP, 64, 64), Blit(Stripe(1), 0, 32, 12)) << int(pass);
        EXPECT_EQ(rectW, 40);
        // 40 x 40 centred on the fire: (44, 44) to (84, 84), in black.
        EXPECT_EQ(PixelAt(buildPMAP, 45, 64), Blit(kObjectGround, 0, 32, 12)) << int(pass);
        EXPECT_EQ(PixelAt(buildPMAP, 43, 64), kObjectGround) << int(pass);
    }
    fire.frontFlag = 1;
    Fill(buildPMAP, kObjectGround);
    DrawSwitch();
    DrawExtras();
    EXPECT_EQ(PixelAt(buildPMAP, 64, 64), kObjectGround);
    EXPECT_EQ(PixelAt(buildPMAP, 45, 64), kObjectGround);
}

// A slot machine's reels: each stop narrows the machine's clip by 6 px, and
// the drawing cuts the stopped reels away whole (its frame's reels lie 11 px
// apart); once all three stand, nothing of the frame is drawn, so that the
// cabinet's pieces show the result. A 64 x 8 frame of the sheet's colour at
// (20, 20), looked at along row 24.
TEST_F(ObjectDrawTest, SlotReelsAreCutAwayWholeAsTheyStop)
{
    Frame reels;
    reels.frameRect = Rect{8, 0, 16, 64};
    reels.SetArraySize(1);
    reels.SetFrameCount(1);
    const struct Case {
        int stops;
        int firstDrawn;  // columns from the frame's left; -1 none
    } cases[] = {{0, 0}, {1, 11}, {2, 22}, {3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stops);
        ClearObjects();
        Fill(buildPMAP, kObjectGround);
        SpriteGH& slot = Put(_EXTRA[_EXTRA.Size() - 1], slotsFRAME_ID, &reels, 0, 20, 20);
        slot.drawRect = Rect{20, 20, 28, 84};
        slot.rect = Rect{0, 100, 8, 164};
        slot.clipRect = slot.rect;
        slot.clipRect.left = SInt16(slot.rect.left + 6 * c.stops);
        slot.drawClipRect = Rect{20, SInt16(20 + 6 * c.stops), 28, 84};
        DrawSwitch();
        for (int x = 0; x < 64; ++x) {
            const bool drawn = c.firstDrawn >= 0 && x >= c.firstDrawn;
            EXPECT_EQ(PixelAt(buildPMAP, 20 + x, 24) != kObjectGround, drawn) << "column " << x;
        }
    }
}

// A switch of a kind the drawer does not know ends the program; -1 is a
// switch not shown.
TEST_F(ObjectDrawTest, UnknownSwitchIsFatal)
{
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    SetShutdownExitForTesting([](int) {});
    Put(SWITCH, -1, stripes.First(), 0, 10, 10);
    DrawSwitch();
    EXPECT_EQ(mac::ReporterCount(), 0);
    Put(SWITCH, noactionFRAME_ID, stripes.First(), 0, 10, 10);
    DrawSwitch();
    SetShutdownExitForTesting(nullptr);
    errorShutdown = 0;
    mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
    mac::ReporterSetEcho(true);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]),
              "Error:  Can't draw this switch type.");
}

// ---------------------------------------------------------------------------
// Shadows over the tiled room

class ObjectShadowTest : public tiledroom::TiledRoomTest {
protected:
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        saved = {buildPMAP, otherPMAP, specPMAP};
        sheet = tiledroom::MakePixMap(16, 64, 64);
        tiledroom::Fill(sheet, kOtherColour);
        buildPMAP = dest;
        otherPMAP = specPMAP = sheet;
        savedView = viewRECT;
        viewRECT = Rect{0, 0, 96, 128};
        ClearObjects();
        shadowMode = 1;
    }
    void TearDown() override
    {
        shadowMode = 0;
        ClearObjects();
        viewRECT = savedView;
        buildPMAP = saved[0];
        otherPMAP = saved[1];
        specPMAP = saved[2];
        DestroyPixMap(&sheet);
        TiledRoomTest::TearDown();
    }
    template <typename S>
    S& Put(S& s, SInt16 action, SInt16 h, SInt16 v)
    {
        s.Reset();
        s.action = action;
        s.frame = frames.frames.data();
        s.frameIndex = 0;
        s.drawRect = Rect{v, h, SInt16(v + 8), SInt16(h + 8)};
        s.drawClipRect = viewRECT;
        s.on = 1;
        return s;
    }
    // Whether the pass left the destination as it was.
    bool Untouched() const
    {
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x)
                if (tiledroom::Pixel(dest, x, y) != tiledroom::kGround) return false;
        return true;
    }

    std::vector<mac::PixMapHandle> saved;
    mac::PixMapHandle sheet = nullptr;
    ObjectFrames frames{1};
    Rect savedView{};
};

// The side gate's shadow falls 4 px right whatever the offset, the chain
// switch's 4 right and 4 down; both offsets are back afterwards.
TEST_F(ObjectShadowTest, GateAndChainShadowsHaveTheirOwnOffsets)
{
    shadOffsH = shadOffsV = 6;
    // A gate without its mask picture: the whole gate casts its shadow.
    const Rect savedMask = doormaskPICT;
    doormaskPICT = Rect{};
    Put(DOOR, sidegateFRAME_ID, 20, 20);
    DrawDoor();
    doormaskPICT = savedMask;
    EXPECT_EQ(shadowRect.left, 24);
    EXPECT_EQ(shadowRect.top, 26);
    EXPECT_FALSE(Untouched());
    Put(SWITCH, chainFRAME_ID, 40, 40);
    DrawSwitch();
    EXPECT_EQ(shadowRect.left, 44);
    EXPECT_EQ(shadowRect.top, 44);
    EXPECT_EQ(shadOffsH, 6);
    EXPECT_EQ(shadOffsV, 6);
}

// A weapon on its wall hook, and treasure in a space room, cast no shadow.
TEST_F(ObjectShadowTest, HookedWeaponsAndSpaceTreasureCastNoShadow)
{
    const struct Case {
        const char* name;
        UInt16 hook;
        UInt8 space;
        bool shadows;
    } cases[] = {
        {"weapon on the floor", 0, 0, true},
        {"weapon on its hook", 1564, 0, false},
        {"treasure in a space room", 0, 1, false},
    };
    const UInt8 savedSpace = spaceLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjects();
        tiledroom::Fill(dest, tiledroom::kGround);
        spaceLevel = c.space;
        if (c.space) {
            Put(_ITEM[3], treasureFRAME_ID, 20, 20);
            DrawTreasure(0);
        } else {
            Put(_WEAP[3], swordFRAME_ID, 20, 20).hookPiece = c.hook;
            DrawWeaponsA();
        }
        EXPECT_EQ(!Untouched(), c.shadows);
    }
    spaceLevel = savedSpace;
}

}  // namespace

// The golden room's scene of fixtures and creatures, made in code on top of
// the golden room (GoldenRoom.h): a guard walking left with his arm and an
// arrow in flight, a mutant, an eye set in the ruined tower looking aside, a
// wall clock on the tower, two items floating (one behind the hero, one in
// front), two torches on the arches' pillars, the gate under the arch half
// raised with the arch drawn over it, an armour icon glowing on the status
// bar and a spray of sparks by the hero.
//
// GoldenScene::Add (after GoldenRoom::Build) makes the sheets of the
// enemies, the special objects and the torches, widens the other stuff,
// sets the frames and picture tables and switches the sprites on; Remove
// frees its sheets and puts back the pixmaps and tables it replaced (the
// room's Dispose switches the sprites off).
#pragma once

#include <cstring>

#include "engine/app/Engine.h"
#include "game/render/Drawers.h"
#include "game/render/StatusBar.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/render/GoldenRoom.h"

namespace goldenroom {

// The scene's pictures. The enemies' sheet (256 x 128):
constexpr Rect kGuardBody{0, 0, 60, 40}, kGuardArmPict[5] = {{0, 40, 16, 56},
                                                             {0, 56, 16, 72},
                                                             {0, 72, 16, 88},
                                                             {0, 88, 16, 104},
                                                             {0, 104, 16, 120}};
constexpr Rect kArrowPict{0, 128, 6, 160};
constexpr Rect kMutantPict{64, 0, 120, 36};
constexpr Rect kEyeball{64, 64, 88, 88};
constexpr SInt16 kPupilLeft = 96, kPupilTop = 64, kPupilSize = 8;
// The special objects' sheet (64 x 32): the wall clock's face.
constexpr Rect kClockFace{0, 0, 32, 32};
// The torches' sheet (64 x 24, with alpha): four flames of 12 x 20.
constexpr SInt16 kFlameW = 12, kFlameH = 20;
// The other stuff, widened to 320 x 160: the gate, its mask, the arch and
// the armour icon.
constexpr Rect kGatePict{0, 128, 96, 224}, kDoorMask{0, 224, 96, 320}, kArchPict{96, 128, 128, 224};
constexpr Rect kArmorPict{64, 0, 80, 16};

// Where the scene's things stand, in room pixels (the hero stands at
// 630..674, 384..448; the arches' pillars are columns 25 and 29, the lintel
// row 9, the tower columns 12-14 from row 7).
constexpr Rect kGuardRect{388, 520, 448, 560}, kGuardArm{402, 510, 418, 526};
constexpr Rect kArrowRect{410, 470, 416, 502};
constexpr Rect kMutantRect{392, 740, 448, 776};
constexpr Rect kEyeRect{290, 426, 314, 450};
constexpr Rect kClockRect{240, 400, 272, 432};
constexpr Rect kGateRect{290, 832, 386, 928};  // closed at 320: raised 30
constexpr SInt16 kGateClosedTop = 320;
constexpr Rect kItemBack{360, 600, 376, 616}, kItemFront{400, 690, 416, 706};
constexpr Rect kTorchRects[2] = {{262, 810, 282, 822}, {262, 938, 282, 950}};

class GoldenScene {
public:
    GoldenScene() = default;
    GoldenScene(const GoldenScene&) = delete;
    GoldenScene& operator=(const GoldenScene&) = delete;
    ~GoldenScene() { Remove(); }

    // False when a sheet cannot be made (Remove then still puts back what
    // was replaced).
    bool Add()
    {
        added_ = true;
        savedEnemy_ = enemyPMAP;
        savedSpec_ = specPMAP;
        savedTorch_ = torchPMAP;
        savedOther_ = otherPMAP;
        std::memcpy(savedArm_, guardarmPICT, sizeof savedArm_);
        std::memcpy(savedGray_, grayINDEX, sizeof savedGray_);
        std::memcpy(savedGrayRGB_, grayRGBINDEX, sizeof savedGrayRGB_);
        // The greys the clocks' hands are drawn in, as the game sets them at
        // start-up.
        BuildGrayTables(16);
        savedMask_ = doormaskPICT;
        savedArch_ = doormaskUpPICT;
        enemyPMAP = specPMAP = torchPMAP = otherPMAP = nullptr;
        if (!(enemyPMAP = NewPixMap(256, 128, false)) || !(specPMAP = NewPixMap(64, 32, false)) ||
            !(torchPMAP = NewPixMap(64, 24, true)) || !(otherPMAP = NewPixMap(320, 160, true)))
            return false;
        PaintEnemies();
        PaintClock();
        PaintTorches();
        PaintOther();
        PlaceSprites();
        return true;
    }

    void Remove()
    {
        if (!added_) return;
        added_ = false;
        for (mac::PixMapHandle* p : {&enemyPMAP, &specPMAP, &torchPMAP, &otherPMAP}) DestroyPixMap(p);
        enemyPMAP = savedEnemy_;
        specPMAP = savedSpec_;
        torchPMAP = savedTorch_;
        otherPMAP = savedOther_;
        std::memcpy(guardarmPICT, savedArm_, sizeof savedArm_);
        std::memcpy(grayINDEX, savedGray_, sizeof savedGray_);
        std::memcpy(grayRGBINDEX, savedGrayRGB_, sizeof savedGrayRGB_);
        doormaskPICT = savedMask_;
        doormaskUpPICT = savedArch_;
    }

private:
    void PaintEnemies()
    {
        mac::PixMapHandle pm = enemyPMAP;
        Fill(pm, kKey);
        // The guard: helmet, red tunic, dark legs.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 40; ++x) {
                const int cx = x - 20;
                UInt16 c = kKey;
                if (y < 14 && cx * cx + (y - 8) * (y - 8) <= 40) c = Rgb15(20, 20, 22);
                else if (y >= 14 && y < 40 && std::abs(cx) <= 9 + (y - 14) / 4) c = Rgb15(24, 4, 4);
                else if (y >= 40 && std::abs(cx) >= 2 && std::abs(cx) <= 9) c = Rgb15(6, 5, 8);
                Px(pm, x, y) = c;
            }
        // The shoulder piece and the arm in four positions, each lower.
        Disc(pm, kGuardArmPict[0], 6, [](int, int) { return Rgb15(26, 22, 6); });
        for (int i = 1; i < 5; ++i) {
            const Rect& r = kGuardArmPict[i];
            for (int k = 0; k < 14; ++k) {
                const int y = r.top + 1 + (k * i) / 5, x = r.left + 1 + k;
                Box(pm, Rect{SInt16(y), SInt16(x), SInt16(y + 3), SInt16(x + 2)}, Rgb15(28, 22, 16));
            }
        }
        // The arrow: a shaft and its head.
        Box(pm, Rect{2, 132, 4, 160}, Rgb15(18, 12, 6));
        Box(pm, Rect{0, 128, 6, 133}, Rgb15(24, 24, 26));
        // The mutant: a green hunch with pale eyes.
        Disc(pm, Rect{64, 0, 100, 36}, 17, [](int dx, int dy) {
            return dy < -4 && (dx == -6 || dx == 6) ? Rgb15(30, 30, 20) : Rgb15(6, 20 + dy / 6, 8);
        });
        Box(pm, Rect{100, 6, 120, 14}, Rgb15(4, 14, 6));
        Box(pm, Rect{100, 22, 120, 30}, Rgb15(4, 14, 6));
        // The eyeball and its nine gaze pupils.
        Disc(pm, kEyeball, 11, [](int dx, int dy) { return Mix(Rgb15(31, 30, 28), Rgb15(24, 8, 6), dx * dx + dy * dy, 140); });
        for (int i = 0; i < 9; ++i) {
            const Rect r{kPupilTop, SInt16(kPupilLeft + kPupilSize * i), SInt16(kPupilTop + kPupilSize),
                         SInt16(kPupilLeft + kPupilSize * (i + 1))};
            Disc(pm, r, 3, [i](int, int) { return i == 4 ? Rgb15(2, 2, 10) : Rgb15(4, 4, 16); });
        }
    }

    static void PaintClock()
    {
        Fill(specPMAP, kKey);
        Disc(specPMAP, kClockFace, 15, [](int dx, int dy) {
            const int d2 = dx * dx + dy * dy;
            return d2 >= 13 * 13 ? Rgb15(24, 18, 6) : Rgb15(4, 6, 12);
        });
    }

    static void PaintTorches()
    {
        Fill(torchPMAP, kKey);
        for (int f = 0; f < 4; ++f) {
            const Rect r{0, SInt16(f * kFlameW), kFlameH, SInt16((f + 1) * kFlameW)};
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const int dx = x - r.left - kFlameW / 2, h = y - r.top + 1;  // widening downward
                    const bool in = std::abs(dx) * kFlameH < h * 5 + f;
                    Px(torchPMAP, x, y) = in ? Mix(Rgb15(31, 30, 12), Rgb15(30, 8, 2), std::abs(dx) * 4 + h / 2, 28)
                                             : kKey;
                    Alpha(torchPMAP, x, y) = UInt8(in ? (std::abs(dx) > 3 ? 18 : 32) : 0);
                }
        }
    }

    void PaintOther()
    {
        // The room's icons in the top-left corner, as they were.
        Fill(otherPMAP, kKey);
        const Rect old = (*savedOther_)->bounds;
        mac::CopyBits(*savedOther_, *otherPMAP, &old, &old, mac::srcCopy, nullptr);
        for (int y = old.top; y < old.bottom; ++y)
            for (int x = old.left; x < old.right; ++x) Alpha(otherPMAP, x, y) = Alpha(savedOther_, x, y);
        // The gate: iron bars with cross bands.
        for (int y = kGatePict.top; y < kGatePict.bottom; ++y)
            for (int x = kGatePict.left; x < kGatePict.right; ++x) {
                const int lx = x - kGatePict.left, ly = y - kGatePict.top;
                const bool bar = lx % 12 < 4 || ly % 32 < 5;
                Px(otherPMAP, x, y) = bar ? Rgb15(10 + (lx % 12 == 1), 10, 12) : kKey;
            }
        // The mask of the opening: key (drawn) inside the arch, stone above
        // its curve.
        for (int y = kDoorMask.top; y < kDoorMask.bottom; ++y)
            for (int x = kDoorMask.left; x < kDoorMask.right; ++x) {
                const int dx = x - (kDoorMask.left + 48), dy = y - (kDoorMask.top + 40);
                const bool open = dy >= 0 || dx * dx + dy * dy < 44 * 44;
                Px(otherPMAP, x, y) = open ? kKey : Rgb15(12, 10, 8);
            }
        // The arch's band of stones just inside the opening.
        for (int y = kArchPict.top; y < kArchPict.bottom; ++y)
            for (int x = kArchPict.left; x < kArchPict.right; ++x) {
                const int dx = x - (kArchPict.left + 48), dy = y - (kArchPict.top + 40);
                const int d2 = dx * dx + dy * dy;
                const bool stone = dy < 0 && d2 >= 36 * 36 && d2 < 44 * 44;
                Px(otherPMAP, x, y) = stone ? Rgb15(22 - (x / 6) % 2 * 4, 18, 14) : kKey;
                Alpha(otherPMAP, x, y) = UInt8(stone ? 32 : 0);
            }
        // The armour icon: a breastplate.
        Disc(otherPMAP, kArmorPict, 7, [](int dx, int dy) { return Rgb15(16 + dx / 2, 18 - dy / 2, 22); });
        for (int i = 0; i < 4; ++i) armorFRAME[i].setFrame(kArmorPict.left, kArmorPict.top, kArmorPict.right,
                                                           kArmorPict.bottom);
    }

    static void PlaceSprites()
    {
        guardwalkFRAME[0].setFrame(kGuardBody.left, kGuardBody.top, kGuardBody.right, kGuardBody.bottom);
        std::memcpy(guardarmPICT, kGuardArmPict, sizeof guardarmPICT);
        arrowFRAME[0].setFrame(kArrowPict.left, kArrowPict.top, kArrowPict.right, kArrowPict.bottom);
        mutwalkFRAME[0].setFrame(kMutantPict.left, kMutantPict.top, kMutantPict.right, kMutantPict.bottom);
        burneyeFRAME[0].setFrame(kEyeball.left, kEyeball.top, kEyeball.right, kEyeball.bottom);
        for (int i = 0; i < 9; ++i)
            eyelookFRAME[i].setFrame(SInt16(kPupilLeft + kPupilSize * i), kPupilTop,
                                     SInt16(kPupilLeft + kPupilSize * (i + 1)), SInt16(kPupilTop + kPupilSize));
        wallclockFRAME[0].setFrame(kClockFace.left, kClockFace.top, kClockFace.right, kClockFace.bottom);
        for (int f = 0; f < 4; ++f) flameFRAME[f].setFrame(SInt16(f * kFlameW), 0, SInt16((f + 1) * kFlameW), kFlameH);
        gateFRAME[0].setFrame(kGatePict.left, kGatePict.top, kGatePict.right, kGatePict.bottom);
        doormaskPICT = kDoorMask;
        doormaskUpPICT = kArchPict;

        SpriteGH& guard = _GUARD[7];
        StartSprite(guard, guardwalkFRAME_ID, 0, kGuardRect);
        guard.facing = -1;
        guard.flipH = 1;
        guard.parts[0].on = 1;
        guard.parts[0].rect = kGuardArm;
        guard.parts[0].flipH = 1;
        guard.subFrame = 2;  // the arm's position
        SpriteGH& arrow = _ARROW[7];
        StartSprite(arrow, arrowFRAME_ID, 0, kArrowRect);
        arrow.flipH = 1;

        StartSprite(_MUTANT[7], mutwalkFRAME_ID, 0, kMutantRect);

        SpriteGH& eye = _EYE[1];
        StartSprite(eye, burneyeFRAME_ID, 0, kEyeRect);
        eye.facing = 1;
        eye.pupilState = 0;
        eye.gazeColumn = 2;
        eye.gazeRow = 1;

        SpriteGH& clock = _EXTRA[31];
        StartSprite(clock, wallclockFRAME_ID, 0, kClockRect);
        clock.pixMap = specPMAP;

        for (int i = 0; i < 2; ++i) {
            ItemGH& item = _ITEM[UInt32(31 - i)];
            StartSprite(item, noactionFRAME_ID, 0, i ? kItemFront : kItemBack);
            item.kind = UInt8(i ? 5 : 1);
            item.frontFlag = UInt8(i);
        }

        for (int i = 0; i < 2; ++i) {
            SpriteGH& torch = _TORCH[UInt32(7 - i)];
            StartSprite(torch, flameFRAME_ID, SInt8(i + 1), kTorchRects[i]);
            torch.pixMap = torchPMAP;
        }

        DOOR.Reset();
        StartSprite(DOOR, gateFRAME_ID, 0, kGateRect);
        DOOR.doorValues[0] = kGateClosedTop;

        StatusArmor(0, 1, 0);

        for (int i = 0; i < 12; ++i) {
            Spark& s = _SPARK[UInt32(1023 - i)];
            s = Spark{};
            s.on = 1;
            s.h = (680 + 3 * i) * 256;
            s.v = (370 - (i * i) % 23) * 256;
            s.color.red = 31;
            s.color.green = UInt16(31 - 2 * i);
            s.color.blue = UInt16(8 + i);
            s.color.alpha = UInt16(i % 3 ? 32 : 20);
        }
    }

    bool added_ = false;
    mac::PixMapHandle savedEnemy_ = nullptr, savedSpec_ = nullptr, savedTorch_ = nullptr, savedOther_ = nullptr;
    Rect savedArm_[5]{}, savedMask_{}, savedArch_{};
    decltype(grayINDEX) savedGray_{};
    decltype(grayRGBINDEX) savedGrayRGB_{};
};

}  // namespace goldenroom

// The golden room's scene of machinery, made in code on top of the golden
// room (GoldenRoom.h): the chandelier turned out of true with its six candle
// flames, two swinging ropes, the swinging blade, the catapult with its bowl,
// a lift, a laser beam and a boulder rolling on the ground.
//
// GoldenMachinery::Add (after GoldenRoom::Build) makes the sheets of the
// free sprites (the villain's sheet for the chandelier, the special objects
// for the ropes and the blade), the torches' flames and the enemies' sheet
// for the boulder, widens the other stuff (the lift) and the sky stuff (the
// laser's pieces), sets the frames and switches the machinery on; Remove
// switches the free sprites off and forgets their shapes, frees its sheets
// and puts back the pixmaps it replaced (the room's Dispose switches the
// sprites off).
#pragma once

#include <cstring>

#include "game/render/FreeQuads.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/render/GoldenRoom.h"

namespace goldenroom {

// The villain's sheet (128 x 64): the chandelier, a ring with six arms, its
// candle tips on align points 2-7 and its hook on align point 0.
constexpr Rect kChandPict{0, 0, 64, 128};
// The special objects' sheet (128 x 160): the blade, the catapult's arm,
// its bowl and the rope (lying along +x from its pivot, so that it hangs
// straight down at 90 degrees).
constexpr Rect kRopePict{152, 0, 160, 120}, kBladePict{0, 16, 112, 112};
constexpr Rect kArmPict{120, 0, 136, 96}, kBowlPict{136, 0, 152, 24};
// The torches' sheet (48 x 20, with alpha): four flames of 12 x 20.
constexpr SInt16 kMachFlameW = 12, kMachFlameH = 20;
// The enemies' sheet (64 x 32): the boulder.
constexpr Rect kBoulderPict{0, 0, 32, 32};
// Added below the other stuff's 128 x 64: the lift's platform.
constexpr Rect kLiftPict{64, 0, 80, 72};
// Added below the sky stuff's 320 x 64: the laser's end piece and beam.
constexpr Rect kLaserEnd{64, 0, 72, 16}, kLaserBeam{64, 16, 72, 24};

// Where the machinery stands, in room pixels (the view shows 332..971 by
// 22..461; the ground is row 13 from y 416).
constexpr Rect kChandCell{140, 480, 172, 512};
constexpr Rect kRopeCells[2] = {{200, 400, 232, 432}, {64, 900, 96, 932}};
constexpr Rect kBladeCell{96, 744, 128, 776};
constexpr Rect kLiftRect{300, 420, 316, 492};
constexpr Rect kLaserRect{340, 560, 348, 656};
constexpr Rect kBoulderRect{384, 880, 416, 912};
constexpr Rect kCatapultCell{384, 720, 416, 752};

class GoldenMachinery {
public:
    GoldenMachinery() = default;
    GoldenMachinery(const GoldenMachinery&) = delete;
    GoldenMachinery& operator=(const GoldenMachinery&) = delete;
    ~GoldenMachinery() { Remove(); }

    // False when a sheet cannot be made (Remove then still puts back what
    // was replaced).
    bool Add()
    {
        added_ = true;
        for (int i = 0; i < kSheets; ++i) saved_[i] = *Sheet(i);
        for (int i = 0; i < kSheets; ++i) *Sheet(i) = nullptr;
        if (!(morvaskPMAP = NewPixMap(128, 64, false)) || !(specPMAP = NewPixMap(128, 160, false)) ||
            !(torchPMAP = NewPixMap(48, 20, true)) || !(enemyPMAP = NewPixMap(64, 32, false)) ||
            !(otherPMAP = Widened(saved_[4], 128, 128)) || !(skyStuffPMAP = Widened(saved_[5], 320, 128)))
            return false;
        PaintChandelier();
        PaintRopeAndBlade();
        PaintFlames();
        PaintBoulder();
        PaintLiftAndLaser();
        Place();
        return true;
    }

    void Remove()
    {
        if (!added_) return;
        added_ = false;
        // The free sprites keep their shapes when switched off: none may
        // keep a texture in a sheet freed here.
        for (FreeSprite* f : {&CHAND, &swingBLADE, &_ROPE[0], &_ROPE[1], &CATAPULT, &cataBOWL}) {
            f->active = 0;
            f->shape = f->prevShape = f->drawShape = FreeRect{};
        }
        for (int i = 0; i < kSheets; ++i) {
            DestroyPixMap(Sheet(i));
            *Sheet(i) = saved_[i];
        }
    }

    // The laser at its dim brightness: its drawing swaps it for the bright
    // one every frame. The free sprites as placed: the frame's set-up moves
    // them one tick on.
    static void Steady()
    {
        _LASER[0].glow = 32;
        PlaceFreeSprites();
    }

private:
    static constexpr int kSheets = 6;
    static mac::PixMapHandle* Sheet(int i)
    {
        mac::PixMapHandle* const sheets[kSheets] = {&morvaskPMAP, &specPMAP,  &torchPMAP,
                                                    &enemyPMAP,   &otherPMAP, &skyStuffPMAP};
        return sheets[i];
    }

    // A copy of `old` in the top-left corner of a larger sheet, alpha too.
    static mac::PixMapHandle Widened(mac::PixMapHandle old, SInt16 w, SInt16 h)
    {
        mac::PixMapHandle pm = NewPixMap(w, h, true);
        if (!pm) return nullptr;
        Fill(pm, kKey);
        if (!old) return pm;
        const Rect r = (*old)->bounds;
        mac::CopyBits(*old, *pm, &r, &r, mac::srcCopy, nullptr);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) Alpha(pm, x, y) = Alpha(old, x, y);
        return pm;
    }

    // A brass ring on a hook with six arms, their candle tips on align
    // points 2 to 7.
    static void PaintChandelier()
    {
        Fill(morvaskPMAP, kKey);
        Box(morvaskPMAP, Rect{0, 62, 24, 66}, Rgb15(14, 12, 6));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                const int dx = x - 64, dy = y - 36;
                const int d2 = dx * dx * 4 + dy * dy * 36;
                if (d2 >= 52 * 52 * 4 && d2 < 62 * 62 * 4 && dy > -10) Px(morvaskPMAP, x, y) = Rgb15(26, 20, 6);
            }
        Frame& f = chandelierFRAME[0];
        f.setFrame(kChandPict.left, kChandPict.top, kChandPict.right, kChandPict.bottom);
        f.SetAlignPoint(0, 64, 0);
        f.SetAlignPoint(1, 64, 36);
        for (int n = 0; n < 6; ++n) {
            const SInt16 x = SInt16(14 + 20 * n);
            Box(morvaskPMAP, Rect{26, SInt16(x - 2), 44, SInt16(x + 2)}, Rgb15(30, 30, 26));
            f.SetAlignPoint(SInt8(n + 2), x, 26);
        }
    }

    static void PaintRopeAndBlade()
    {
        Fill(specPMAP, kKey);
        for (int y = kRopePict.top; y < kRopePict.bottom; ++y)
            for (int x = kRopePict.left; x < kRopePict.right; ++x)
                Px(specPMAP, x, y) = (x + y / 3) % 4 < 2 ? Rgb15(22, 16, 8) : Rgb15(14, 9, 4);
        ropeFRAME[0].setFrame(kRopePict.left, kRopePict.top, kRopePict.right, kRopePict.bottom);
        ropeFRAME[0].SetAlignPoint(0, 2, 156);
        ropeFRAME[0].SetAlignPoint(1, 116, 156);
        // The blade: a shaft and a crescent below it.
        Box(specPMAP, Rect{0, 60, 80, 68}, Rgb15(12, 12, 14));
        for (int y = kBladePict.top; y < kBladePict.bottom; ++y)
            for (int x = kBladePict.left; x < kBladePict.right; ++x) {
                const int dx = x - 64, dy = y - 40;
                const int d2 = dx * dx + dy * dy;
                if (d2 >= 58 * 58 && d2 < 70 * 70 && dy > 50)
                    Px(specPMAP, x, y) = Mix(Rgb15(30, 30, 31), Rgb15(12, 12, 16), d2 - 58 * 58, 70 * 70 - 58 * 58);
            }
        swingbladeFRAME[0].setFrame(kBladePict.left, kBladePict.top, kBladePict.right, kBladePict.bottom);
        swingbladeFRAME[0].SetAlignPoint(0, 64, 2);
        // The catapult's arm, pivoting at its left end, the bowl's seat at
        // its right; the bowl sits on that seat by its own align point 1.
        Box(specPMAP, kArmPict, Rgb15(16, 10, 4));
        Box(specPMAP, Rect{124, 0, 132, 8}, Rgb15(8, 8, 8));
        catapultFRAME[0].setFrame(kArmPict.left, kArmPict.top, kArmPict.right, kArmPict.bottom);
        catapultFRAME[0].SetAlignPoint(0, 4, 128);
        catapultFRAME[0].SetAlignPoint(1, 92, 122);
        Disc(specPMAP, kBowlPict, 10, [](int, int dy) { return dy > -2 ? Rgb15(12, 8, 4) : kKey; });
        catabowlFRAME[0].setFrame(kBowlPict.left, kBowlPict.top, kBowlPict.right, kBowlPict.bottom);
        catabowlFRAME[0].SetAlignPoint(1, 12, 150);
    }

    static void PaintFlames()
    {
        Fill(torchPMAP, kKey);
        for (int f = 0; f < 4; ++f) {
            for (int y = 0; y < kMachFlameH; ++y)
                for (int x = 0; x < kMachFlameW; ++x) {
                    const int dx = x - kMachFlameW / 2, h = y + 1;
                    const bool in = std::abs(dx) * kMachFlameH < h * 5 + f;
                    Px(torchPMAP, f * kMachFlameW + x, y) = in ? Rgb15(31, 28 - std::abs(dx) * 3, 6) : kKey;
                    Alpha(torchPMAP, f * kMachFlameW + x, y) = UInt8(in ? 32 : 0);
                }
            flameFRAME[f].setFrame(SInt16(f * kMachFlameW), 0, SInt16((f + 1) * kMachFlameW), kMachFlameH);
            flameFRAME[f].SetAlignPoint(0, SInt16(f * kMachFlameW + kMachFlameW / 2), kMachFlameH - 1);
        }
    }

    static void PaintBoulder()
    {
        Fill(enemyPMAP, kKey);
        Disc(enemyPMAP, kBoulderPict, 15, [](int dx, int dy) { return Rgb15(18 - dy / 3, 16 - dy / 3, 14 + dx / 4); });
        boulderFRAME[0].setFrame(kBoulderPict.left, kBoulderPict.top, kBoulderPict.right, kBoulderPict.bottom);
    }

    static void PaintLiftAndLaser()
    {
        for (int y = kLiftPict.top; y < kLiftPict.bottom; ++y)
            for (int x = kLiftPict.left; x < kLiftPict.right; ++x)
                Px(otherPMAP, x, y) = y - kLiftPict.top < 4 ? Rgb15(20, 18, 14) : Rgb15(12, 10, 8);
        liftFRAME[0].setFrame(kLiftPict.left, kLiftPict.top, kLiftPict.right, kLiftPict.bottom);
        for (const Rect& r : {kLaserEnd, kLaserBeam})
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const int dy = std::abs(2 * (y - r.top) - 7);
                    Px(skyStuffPMAP, x, y) = dy < 3 ? Rgb15(31, 28, 28) : Rgb15(31, 6, 4);
                    Alpha(skyStuffPMAP, x, y) = UInt8(dy < 5 ? 32 : 16);
                }
        laserFRAME[0].setFrame(kLaserEnd.left, kLaserEnd.top, kLaserEnd.right, kLaserEnd.bottom);
        laserFRAME[1].setFrame(kLaserBeam.left, kLaserBeam.top, kLaserBeam.right, kLaserBeam.bottom);
    }

    static void Place()
    {
        PlaceFreeSprites();
        cataBOWL.active = 1;

        SpriteGH& lift = _LIFT[15];
        StartSprite(lift, liftFRAME_ID, 0, kLiftRect);
        lift.pixMap = otherPMAP;

        SpriteGH& laser = _LASER[0];
        StartSprite(laser, laserFRAME_ID, 0, kLaserRect);
        laser.facing = 1;
        Steady();

        SpriteGH& boulder = _BOULD[7];
        StartSprite(boulder, boulderFRAME_ID, 0, kBoulderRect);
    }

    // The chandelier turned out of true, a rope swinging up from 45 degrees
    // and one down from 145, the blade on its way down from 112 and the
    // catapult at 334.
    static void PlaceFreeSprites()
    {
        for (FreeSprite* f : {&CHAND, &_ROPE[0], &_ROPE[1], &swingBLADE, &CATAPULT}) {
            f->Reset();
            f->active = 0;
        }
        PlaceChandelier(kChandCell, 0);
        RotateFreeRect(CHAND.shape, 10.0f);
        CHAND.physFlags[2] = 1;  // the flames' frame
        PlaceSwingRope(kRopeCells[0], 0, 3329);
        PlaceSwingRope(kRopeCells[1], 0, 3330);
        PlaceSwingBlade(kBladeCell, 0);
        swingBLADE.StartAngle(112.0f);
        PlaceCatapult(kCatapultCell, 0);
    }

    bool added_ = false;
    mac::PixMapHandle saved_[kSheets]{};
};

}  // namespace goldenroom

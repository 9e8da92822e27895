// The clocks, the laboratory's door signs, the fireplace, sparks, bomb-fire
// lights, torches and the dizzy stars.
//
// Clock hands are drawn at twice the size in a corner of backPMAP over an
// enlarged copy of the face, and the copy is halved back onto the face with
// CopyBits' dither mode (each pixel the mean of a 2 x 2 block), which
// smooths them. Angles run from 0 to 3000 for a full turn, 0 pointing right
// and growing clockwise on the screen.
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelUtils.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/render/Drawers.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/Ripple.h"
#include "game/render/SheetPictures.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "platform/FixMath.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"

Rect starsPICT[3] = {StarsPict(0), StarsPict(1), StarsPict(2)};

namespace {

// A full turn and its quarter and third.
constexpr SInt32 kFullCircle = 3000;
constexpr SInt32 kQuarterCircle = 750;
constexpr SInt32 kOneThird = 1000;

// The grey of the hands: this entry of grayINDEX, as a colour of mainCLUT.
constexpr int kHandGrey = 13;

// The laboratory's door signs: the layer-3 piece that shows each custom
// levels slot's name beside its door.
constexpr char kSignLayer = 3;
struct DoorSign {
    UInt16 piece;
    char slot;
};
constexpr DoorSign kDoorSigns[] = {{15563, 1}, {15564, 2}, {15565, 3}, {16073, 0}};

// The signs' flicker is cosmetic: it draws from a seed of its own, never
// from mainSEED, which belongs to the logic (and to the demos).
UInt32 signSEED = 1;


SInt32 HourAngle(const Time& t)
{
    // The hour hand runs on a twelve-hour dial.
    SInt32 seconds = t.second + 3600 * t.hour + 60 * t.minute;
    if (t.hour > 11) seconds -= 43200;
    SInt32 a = seconds * kFullCircle / 43200 - kQuarterCircle;
    if (a < 0) a += kFullCircle;
    return a;
}

SInt32 MinuteAngle(const Time& t)
{
    SInt32 a = (t.second + 60 * t.minute) * kFullCircle / 3600 - kQuarterCircle;
    if (a < 0) a += kFullCircle;
    return a;
}

// The point at `length` from (ch, cv) on angle a, through the 16.16 sine
// and cosine.
Point HandEnd(SInt16 ch, SInt16 cv, SInt32 a, SInt32 length)
{
    const Fixed theta = Fixed(double(a) * 65536 * 6.283185307 / 3000.0);
    const Fixed c = mac::Frac2Fix(mac::FracCos(theta)), s = mac::Frac2Fix(mac::FracSin(theta));
    Point p;
    p.h = SInt16((SInt32(ch) * 65536 + length * c) >> 16);
    p.v = SInt16((SInt32(cv) * 65536 + length * s) >> 16);
    return p;
}

// The hands' grey when the colour table is loaded; the port's colour
// otherwise.
void HandColour()
{
    if (!mainCLUT || !*mainCLUT) return;
    const int entry = grayINDEX[kHandGrey];
    if (entry > (*mainCLUT)->ctSize) return;
    mac::RGBForeColor(&(*mainCLUT)->ctTable[entry].rgb);
}

const mac::RGBColor kBlack{0, 0, 0};

// The clock face of `face` in buildPMAP enlarged into the corner of
// backPMAP, the hands drawn there by `hands` with the centre it is given,
// and the whole halved back with dithering. `centreShift` moves the centre
// that many pixels left.
template <typename F>
void DrawHands(const Rect& face, SInt16 centreShift, F&& hands)
{
    if (!buildPMAP || !backPMAP) return;
    Rect big;
    SetRect2(&big, 0, 0, SInt16(2 * (face.right - face.left)), SInt16(2 * (face.bottom - face.top)));
    mac::CopyBits(*buildPMAP, *backPMAP, &face, &big, mac::srcCopy, nullptr);
    PushPort();
    SetPort_PixMap(backPMAP, nullptr);
    HandColour();
    const SInt16 ch = SInt16(big.left + (big.right - big.left) / 2 - centreShift);
    const SInt16 cv = SInt16(big.top + (big.bottom - big.top) / 2);
    hands(ch, cv);
    mac::PenSize(1, 1);
    mac::RGBForeColor(&kBlack);
    PopPort();
    mac::RGBForeColor(&kBlack);
    mac::CopyBits(*backPMAP, *buildPMAP, &big, &face, mac::ditherCopy, nullptr);
}

// A tower clock hand: a filled triangle from its tip at `length` to two base
// corners at `width`, a third of a turn either side of the tip's direction.
void PaintHand(SInt16 ch, SInt16 cv, SInt32 a, SInt32 length, SInt32 width)
{
    const Point tip = HandEnd(ch, cv, a, length);
    const Point b1 = HandEnd(ch, cv, (a + kOneThird) % kFullCircle, width);
    const Point b2 = HandEnd(ch, cv, (a - kOneThird + kFullCircle) % kFullCircle, width);
    mac::RgnHandle hand = mac::NewRgn();
    if (!hand) return;
    mac::OpenRgn();
    mac::MoveTo(tip.h, tip.v);
    mac::LineTo(b1.h, b1.v);
    mac::LineTo(b2.h, b2.v);
    mac::LineTo(tip.h, tip.v);
    mac::CloseRgn(hand);
    mac::PaintRgn(hand);
    mac::DisposeRgn(hand);
}

// One sign: the custom levels slot's name in a flickering green, beside the
// door cell, mirrored beforehand when the view will be mirrored.
void DrawDoorSign(SInt32 cell, char slot)
{
    const Rect cellRect = mainLEVEL.GetPieceRect(cell);
    rectW = 56;
    rectH = 32;
    Rect text;
    text.left = SInt16(cellRect.right - 28 + 32);
    text.top = SInt16(cellRect.top - 16 - 9);
    text.right = SInt16(text.left + rectW);
    text.bottom = SInt16(text.top + rectH);

    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    PushTextParams();
    mac::RgnHandle oldClip = mac::NewRgn();
    if (oldClip) mac::GetClip(oldClip);
    mac::ClipRect(&text);
    mac::TextSize(9);
    mac::TextFont(genevaFONT);
    const mac::RGBColor green{0, UInt16(40000 + UInt32(SubRandom_Seed(&signSEED)) % 10000), 0};
    mac::RGBForeColor(&green);
    Str255 name{};
    heroFILE.CustomLevelsName(slot, name);
    SmartcaseString(name);
    DrawTextBox(name, text);
    if (heroFILE.videoFlipH && savePMAP) {
        // Turned round here, it reads right once the whole view is mirrored.
        Rect corner;
        SetRect2(&corner, 0, 0, rectW, rectH);
        CopySprite(buildPMAP, savePMAP, nullptr, &text, &corner, &mainRECT, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        CopySprite(savePMAP, buildPMAP, nullptr, &corner, &text, &mainRECT, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr);
    }
    mac::RGBForeColor(&kBlack);
    if (oldClip) {
        mac::SetClip(oldClip);
        mac::DisposeRgn(oldClip);
    }
    PopTextParams();
    PopPort();
}

void DrawDoorSigns()
{
    if (!levelEXTRA.inLaboratory || heroFILE.noSave || !buildPMAP) return;
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
        const UInt16 piece = mainLEVEL.GetPiece(kSignLayer, cell);
        for (const DoorSign& sign : kDoorSigns)
            if (sign.piece == piece) DrawDoorSign(cell, sign.slot);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Clocks

void DrawClock()
{
    WalkPool(_EXTRA, extraNum, [](SpriteGH& s) {
        if (s.action != wallclockFRAME_ID) return;
        DrawSprite(s.pixMap, buildPMAP, nullptr, SpriteFrameRect(s), &s.drawRect, &s.drawClipRect, 1, -1, nullptr,
                   nullptr, 0, 0, 0);
        if (shadowMode) return;
        DrawHands(s.drawRect, 1, [](SInt16 ch, SInt16 cv) {
            const Point hour = HandEnd(ch, cv, HourAngle(gameTIME), 10);
            mac::PenSize(2, 2);
            mac::MoveTo(ch, cv);
            mac::LineTo(hour.h, hour.v);
            mac::PenNormal();
            const Point minute = HandEnd(ch, cv, MinuteAngle(gameTIME), 15);
            mac::PenSize(1, 1);
            mac::MoveTo(ch, cv);
            mac::LineTo(minute.h, minute.v);
            mac::PenNormal();
        });
    });
}

void DrawTowerClock()
{
    if (clockON)
        DrawHands(clockRECT, 0, [](SInt16 ch, SInt16 cv) {
            PaintHand(ch, cv, HourAngle(gameTIME), 40, 6);
            PaintHand(ch, cv, MinuteAngle(gameTIME), 56, 4);
        });
    DrawDoorSigns();
}

// ---------------------------------------------------------------------------
// The fireplace

void DrawFireplace_A()
{
    if (!FPLACE.on || FPLACE.stage <= 1 || !tempPMAP || !buildPMAP) return;
    // The back fire reaches 8 pixels past the fireplace's sides and top.
    Rect r = FPLACE.flameRect;
    r.left = SInt16(r.left - 8);
    r.right = SInt16(r.right + 8);
    r.top = SInt16(r.top - 8);
    mac::CopyBits(*tempPMAP, *buildPMAP, &FPLACE.backFireRect, &r, mac::transparent, nullptr);
}

void DrawFireplace_B()
{
    if (!FPLACE.on || !tempPMAP) return;
    RippleBits(tempPMAP, tempPMAP, tempPMAP, &FPLACE.sourceRect, &FPLACE.rippleRect, &FPLACE.rippleRect, &FPLACE.ripple,
               &FPLACE.maskRect, 0);
    // The rippled flames lie on their side in tempPMAP: drawn a quarter
    // turn round.
    if (buildPMAP)
        CopySpriteRGB(tempPMAP, buildPMAP, nullptr, &FPLACE.rippleRect, &FPLACE.flameRect, &viewRECT, 0, -1, nullptr,
                      nullptr, 0, 0, 1, nullptr, FPLACE.alphaPixMap, nullptr);
}

// ---------------------------------------------------------------------------
// Sparks, lights, torches

void Spark::SetDrawLoc()
{
    drawH = SInt16(h >> 8);
    drawV = SInt16(v >> 8);
    if (!APPL.level) return;
    SInt16 x = 0, y = 0;
    Rect dest;
    APPL.level->GetXY(&x, &y);
    APPL.level->GetDestRect(&dest);
    drawH = SInt16(drawH + dest.left - x);
    drawV = SInt16(drawV + dest.top - y);
}

void DrawSparks()
{
    // Painted only into a 16-bit build pixmap, and only where it has the
    // pixel; a spark that leaves the view dies whether or not it is painted.
    const bool paint = drawPAINT && buildPMAP && (*buildPMAP)->pixelSize == 16;
    const Rect bounds = buildPMAP ? (*buildPMAP)->bounds : Rect{};
    for (sparkNum = SInt16(_SPARK.Size() - 1); sparkNum >= 0; --sparkNum) {
        Spark& s = _SPARK[UInt32(sparkNum)];
        if (!s.on) continue;
        s.SetDrawLoc();
        const Point at{s.drawV, s.drawH};
        if (!mac::PtInRect(at, &viewRECT)) {
            s.on = 0;
            continue;
        }
        if (paint && mac::PtInRect(at, &bounds))
            DrawPixelRGB_16(buildPMAP, s.drawH - bounds.left, s.drawV - bounds.top, &s.color);
    }
}

void DrawLights()
{
    WalkPool(_SPEC, specNum, [](SpriteGH& s) {
        if (s.action != bombfireFRAME_ID || s.frameIndex < 2) return;
        // Brighter from the blast's fourth picture on.
        s.wasHit = s.frameIndex < 3 ? 0 : 1;
        if (drawPAINT) DrawSpriteHalo(s, 0.75f, UInt16(8 + 8 * s.wasHit));
    });
}

void DrawTorches(Rect* clip)
{
    WalkPool(_TORCH, torchNum, [clip](SpriteGH& s) {
        CopyScaleSpriteRGB(torchPMAP, buildPMAP, nullptr, SpriteFrameRect(s), &s.drawRect, clip, 0, -1, nullptr,
                           nullptr, 0, 0, 0, nullptr, AlphaOf(torchPMAP), nullptr);
    });
}

// ---------------------------------------------------------------------------
// The dizzy stars

void DrawDizzyStars(Hero& hero)
{
    if (!drawPAINT || !heroPMAP || !buildPMAP) return;
    const Rect& d = hero.drawRect;
    Rect r;
    r.left = SInt16(d.left + (d.right - d.left) / 2 - 8);
    r.top = SInt16(d.top - 6 - 8);
    r.right = SInt16(r.left + 16);
    r.bottom = SInt16(r.top + 12);
    // They sway with the staggering frames.
    if (hero.frameIndex == 1) mac::OffsetRect(&r, SInt16(2 * hero.facing), 0);
    if (hero.frameIndex == 5 || hero.frameIndex == 6) mac::OffsetRect(&r, SInt16(-2 * hero.facing), 0);
    const Rect* stars = PictRectAt(starsPICT, SInt8(hero.conditionFlags[kCondStarsFrame]));
    if (!stars) return;
    CopySprite(heroPMAP, buildPMAP, nullptr, stars, &r, &viewRECT, 1, -1, nullptr, nullptr,
               hero.conditionFlags[kCondStarsFlip], 0, 0, nullptr);
}

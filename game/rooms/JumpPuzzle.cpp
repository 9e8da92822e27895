// The jump puzzle's random walk.
#include "game/rooms/JumpPuzzle.h"

#include <algorithm>

#include "engine/app/Keys.h"
#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/HeroFile.h"

UInt32 jumpPuzzleSeed = 0;

namespace {

// Per skill: how far the walk may climb after a turn before it must have
// laid three platforms, and the per-cent chance of a long jump.
struct PuzzleSkill {
    SInt8 lowestRise;
    SInt32 longJumpChance;
};
constexpr PuzzleSkill kPuzzleSkills[kNumSkills] = {{-3, 0}, {-2, 0}, {-2, 50}, {-1, 75}};

constexpr SInt16 kFloorClass = 140;

class PuzzleWalk {
public:
    PuzzleWalk(Level& level, SInt32 start) : level(level), r(level.sizeX), cur(start) {}

    void Build();

private:
    bool Block(SInt32 c) { return level.GetPiece(3, c) == kPuzzleBlock; }
    bool Platform(SInt32 c) { return level.GetPiece(3, c) == kPuzzlePlatformLeft; }
    bool Stamp(SInt32 c, UInt16 stamp) { return level.GetPiece(8, c) == stamp; }
    // Both halves of a platform (or of the END mark); never across a row.
    static void Lay(char layer, SInt32 c, UInt16 left, UInt16 right)
    {
        SetPiece_Safe(layer, c, 0, 0, left, 0);
        SetPiece_Safe(layer, c, 1, 0, right, 0);
    }
    bool FindEnd(SInt32 start);
    bool LongJump(bool up, bool down, bool ahead);
    void Step(bool up, bool down);
    bool Arrived();

    Level& level;
    const SInt32 r;
    SInt32 cur;
    SInt32 d = 1;
    SInt8 v = 0;
    SInt8 rise = 0;
    UInt8 count = 0;
    Rect end{};
    PuzzleSkill skill{};
};

// END: the END stamp in the lowest-numbered cell counts; one above START
// stops the build.
bool PuzzleWalk::FindEnd(SInt32 start)
{
    end.top = end.bottom = level.bounds.bottom;
    end.left = end.right = level.GetPieceRect(start).left;  // no END: no steering
    SInt32 rows = 0;
    for (SInt32 i = level.NumPieces() - 1; i >= 0; --i) {
        if (!Stamp(i, kPuzzleEnd)) continue;
        end = level.GetPieceRect(i);
        // 32-bit: a puzzle more than 127 rows tall must not read as END above
        // START.
        rows = (i - start) / r;
        if (rows < 0) {
            AlertDialog("Jump Puzzle failed because START must be above END."_p, ""_p, "OK"_p);
            return false;
        }
    }
    const SInt8 s = heroFILE.SkillLevel();
    skill = kPuzzleSkills[std::clamp<SInt8>(s, 0, kNumSkills - 1)];
    if (rows <= 3) skill.longJumpChance += 10;
    return true;
}

// A level jump over four cells, drawn when a block lies four cells ahead;
// the rules after the draw force it on or off.
bool PuzzleWalk::LongJump(bool up, bool down, bool ahead)
{
    if (v != 0 || !ahead) return false;
    bool jump = SInt32(UInt32(SubRandom()) % 100) < skill.longJumpChance;
    if (!Block(cur + 4 * d - r) && !Block(cur + 4 * d + r) && !Block(cur + 8 * d)) jump = false;
    if (Platform(cur + 6 * d - r)) jump = false;
    if (!Block(cur + 2 * d + r) && Platform(cur + 2 * d - r)) jump = true;
    if (Stamp(cur + 6 * d - r, kPuzzleStart)) jump = false;
    if (!up && !down) jump = true;
    if (jump) cur += 4 * d;
    return jump;
}

// Two cells sideways and a row up or down; a coin decides when both are open.
void PuzzleWalk::Step(bool up, bool down)
{
    if (!down) v = -1;
    if (!up) v = 1;
    if (v == 0) {
        UInt32 coin = UInt32(SubRandom()) & 1;
        if (rise >= 3 && up) coin = 0;
        if (Stamp(cur + 4 * d - 2 * r, kPuzzleStart)) coin = 1;
        if (coin == 0 && !(rise < 0 && (rise < skill.lowestRise || count <= 2)) && up &&
            !Platform(cur + 4 * d - 2 * r) && !Platform(cur - 2 * r) && (Block(cur + 4 * d) || Block(cur + 6 * d + r)))
            v = -1;
        if ((coin == 1 || v == 0) && down) v = 1;
    }
    if (v != 0) cur += 2 * d + v * r;
}

// Past END's top with floor to the left or right of the new platform.
bool PuzzleWalk::Arrived()
{
    const Rect c = level.GetPieceRect(cur);
    const SInt16 below = SInt16(c.bottom + 4);
    if (below < end.top) return false;
    const SInt16 cx = SInt16(c.left + (c.right - c.left) / 2);
    return WallPixel(level, SInt16(cx - 32), below) >= kFloorClass ||
           WallPixel(level, SInt16(cx + 64), below) >= kFloorClass;
}

void PuzzleWalk::Build()
{
    const SInt32 start = cur;
    if (r <= 0 || !FindEnd(start)) return;

    if (Block(start - r + 2) || Block(start + r + 2))
        d = 1;
    else if (Block(start - r - 2) || Block(start + r - 2))
        d = -1;
    else {
        AlertDialog("Jump Puzzle failed because start is invalid."_p, ""_p, "OK"_p);
        return;
    }

    // Every platform laid takes a block, so the walk ends.
    for (;;) {
        v = 0;
        if (!Block(cur + 2 * d - r) && !Block(cur + 2 * d + r) && !Block(cur + 4 * d)) {
            d = -d;
            rise = -1;
            if (Block(cur + 2 * d + r)) v = 1;
        }
        const Rect here = level.GetPieceRect(cur);
        if (here.bottom + 4 >= end.top) {
            if (end.left < here.left) d = -1;
            if (end.left > here.left) d = 1;
        }
        bool up = Block(cur + 2 * d - r);
        const bool down = Block(cur + 2 * d + r), ahead = Block(cur + 4 * d);
        if (Platform(cur - 2 * r)) up = false;

        if (!LongJump(up, down, ahead)) Step(up, down);

        if (!Block(cur)) {
            Beep();
            AlertDialog("Jump Puzzle failed because end is invalid."_p, ""_p, "OK"_p);
            Lay(4, cur, kPuzzleEnd, kPuzzleEnd);
            AlertDialog("Random seed"_p, PStr(Str("%u", unsigned(jumpPuzzleSeed))), "OK"_p);
            break;
        }
        Lay(3, cur, kPuzzlePlatformLeft, kPuzzlePlatformRight);
        rise = SInt8(rise + v);
        ++count;
        if (Arrived()) break;
    }
    if (Block(start)) Lay(3, start, kPuzzlePlatformLeft, kPuzzlePlatformRight);
}

}  // namespace

void BuildJumpPuzzle(Level& level, SInt32 start)
{
    jumpPuzzleSeed = mainSEED;
    PuzzleWalk(level, start).Build();
}

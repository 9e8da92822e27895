// Piece tags: the level editor's settings of single objects, kept under
// "Pieces" in the room's extra text (levelEXTRA.piecesTag), one dictionary
// per tagged cell named by the cell number in decimal. A piece dictionary
// holds groups ("Timing", "Generator", "Platform", "Lasers", "Henchman",
// "Exit Options", "Flies", "Stopper", "Bomb Wall") and the plain values
// "Note" and "Delay". Values split by skill sit in the skill dictionaries
// "Beginner" (skills 0 and 1), "Intermediate" (2) and "Advanced" (3) of a
// group. Delays are seconds, stored as logic ticks (GameSecs).
//
// Every reader takes the cell first, returns 0 and leaves its outputs alone
// when the room has no "Pieces" or the cell no dictionary, and writes an
// output only for a key present with the kind it reads (a value of another
// kind reads as missing). A boolean output gets 1 for "true/", 0 for
// "false/" and is left alone otherwise. Nothing here creates a node.
//
// Main thread only.
#pragma once

#include "platform/MacTypes.h"

class PlistTag;

// The lasers of the room firing in sequence.
struct LaserTimer {
    UInt8 on;
    UInt16 countdown;   // ticks to the next laser
    UInt16 cyclePause;  // ticks of the pause after a sequence ("Delay")
    UInt16 spacing;     // ticks between two lasers ("Space")
    SInt8 current;      // entry of `order` that fires next
    SInt8 count;        // lasers in the sequence (counted as they are placed)
    UInt8 order[6];     // laser numbers from 0, in firing order
    SInt8 step;         // +1 or -1: how `current` moves
};
extern LaserTimer laserTIMER;

// The piece dictionary of a cell, or null.
PlistTag* FindPieceTag(SInt32 cell);
// key of `group` from the current skill's dictionary, falling back skill by
// skill to "Beginner" (per key): a "real", else an "integer". 1 and *out
// when found; 0 otherwise, also for a null group or out.
UInt8 GetSkillNumber(PlistTag* group, const char* key, double* out);

// "Timing" -> "Delay" (per skill) in ticks. 1 when the cell has a "Timing"
// group, even without a "Delay".
UInt8 CheckTimingTags(SInt32 cell, SInt16* delay);
// "Timing" -> "Delay" and "Delay2" (per skill) in ticks.
void CheckTiming2Tags(SInt32 cell, SInt16* delay1, SInt16* delay2);
// "Timing" -> "Option" (boolean in the group, when option is given), then
// "Delay", "Delay2" and "Delay3" (per skill) in ticks.
void CheckTiming3Tags(SInt32 cell, SInt16* delay1, SInt16* delay2, SInt16* delay3, UInt8* option);
// "Delay" in the piece dictionary itself, a real or else an integer: 0 gives
// 0 ticks, any other value at least 1. 1 when found.
UInt8 CheckBasicTimingTag(SInt32 cell, SInt16* delay);
// "Generator" -> "Option" (boolean in the group, when option is given), then
// the current skill's dictionary only -> "Count" (integer, low 8 bits). 1
// when that skill dictionary exists; 0 and nothing read without `count`.
UInt8 CheckGeneratorTags(SInt32 cell, SInt8* count, UInt8* option);
// "Generator" -> "Direction", "Ropes" (integers in the group, low 8 bits),
// "Option" (when option is given); per skill "Count" (truncated toward
// zero), "Min Delay" and "Max Delay" in ticks. 1 when the group exists.
UInt8 CheckMultiGeneratorTags(SInt32 cell, SInt8* count, SInt16* minDelay, SInt16* maxDelay, UInt8* direction,
                              UInt8* ropes, UInt8* option);
// "Platform" -> the current skill's dictionary only -> its own "Platform"
// dictionary when it has one -> "Type" ("Small" 0, "Large" 1, "Inactive"
// 255), "Speed" ("Slow" 2, "Medium" 3, "Fast" 4), "Break" ("Never" 255,
// "1 Hit" 1, "2 Hits" 2), exact texts (any other leaves the output), and
// "Stop" (boolean). 1 when the skill dictionary exists.
UInt8 CheckPlatformTags(SInt32 cell, UInt8* type, UInt8* speed, UInt8* breakHits, UInt8* stop);
// group -> the current skill's dictionary only -> its own dictionary named
// `group` when it has one -> the boolean `key`. 1 when the boolean was found.
UInt8 CheckOptionTags(SInt32 cell, const char* group, const char* key, UInt8* out);
// group -> the boolean `key` in the group itself. 1 when found.
UInt8 CheckBasicOptionTags(SInt32 cell, const char* group, const char* key, UInt8* out);
// "Note" in the piece dictionary into the length-prefixed text. 1 when found.
UInt8 GetNoteText(SInt32 cell, unsigned char* text);
// Fills laserTIMER from "Lasers": the first skill dictionary from the
// current skill down supplies every key. spacing and countdown from "Space",
// cyclePause from "Delay" (reals; missing: 0 ticks); order[i] from "1st" ..
// "6th" minus 1 (an entry missing, or outside 0 .. count - 1, gives i); with
// more than 2 lasers one SubRandom picks the direction (low bit 0:
// backward from the last entry), else forward from entry 0; on set. 1 when
// filled; 0 without "Lasers" or a skill dictionary.
UInt8 CheckLaserTimerTags(SInt32 cell);

#include "game/rooms/PieceTags.h"

#include <cmath>
#include <cstdio>

#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "game/render/GameView.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"

LaserTimer laserTIMER{};

namespace {

constexpr int kTopSkill = 3;
constexpr int kOrderEntries = 6;
const char* const kOrderKeys[kOrderEntries] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};

int CurrentSkill()
{
    return heroFILE.SkillLevel();
}

// The skill dictionary's name: Novice shares "Beginner".
const char* SkillName(int skill)
{
    if (skill >= kTopSkill) return "Advanced";
    if (skill == 2) return "Intermediate";
    return "Beginner";
}

PlistTag* SkillDictionary(PlistTag* group, int skill)
{
    return group ? group->FindDictionary(SkillName(skill), 0) : nullptr;
}

// The current skill's dictionary of `group`, and inside it its own dictionary
// named `inner` when it has one.
PlistTag* CurrentSkillSettings(PlistTag* group, const char* inner)
{
    PlistTag* skill = SkillDictionary(group, CurrentSkill());
    if (!skill) return nullptr;
    if (PlistTag* own = skill->FindDictionary(inner, 0)) return own;
    return skill;
}

PlistTag* PieceGroup(SInt32 cell, const char* group)
{
    PlistTag* piece = FindPieceTag(cell);
    return piece ? piece->FindDictionary(group, 0) : nullptr;
}

// Seconds to ticks through single precision; values no float holds are
// held to a range GameSecs saturates anyway.
SInt16 Ticks(double seconds)
{
    if (std::isnan(seconds)) return GameSecs(NAN);
    if (seconds > 1.0e9) seconds = 1.0e9;
    if (seconds < -1.0e9) seconds = -1.0e9;
    return GameSecs(float(seconds));
}

// A number truncated toward zero into 32 bits (held to that range).
SInt32 Truncated(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return SInt32(-2147483647 - 1);
    return SInt32(std::trunc(value));
}

void ReadSkillTicks(PlistTag* group, const char* key, SInt16* ticks)
{
    double seconds = 0;
    if (ticks && GetSkillNumber(group, key, &seconds)) *ticks = Ticks(seconds);
}

// A string of the table into *out; any other text leaves it.
struct Word {
    const char* text;
    UInt8 value;
};
template <std::size_t N>
void ReadWord(PlistTag* dict, const char* key, const Word (&words)[N], UInt8* out)
{
    Str255 text;
    if (!out || !dict->GetString(key, text, 0)) return;
    for (const Word& w : words)
        if (EqualStr(text, w.text)) {
            *out = w.value;
            return;
        }
}

}  // namespace

PlistTag* FindPieceTag(SInt32 cell)
{
    PlistTag* pieces = levelEXTRA.piecesTag;
    if (!pieces) return nullptr;
    char name[16];
    std::snprintf(name, sizeof name, "%d", int(cell));
    return pieces->FindDictionary(name, 0);
}

UInt8 GetSkillNumber(PlistTag* group, const char* key, double* out)
{
    if (!group || !out) return 0;
    for (int skill = CurrentSkill(); skill >= 0; --skill) {
        PlistTag* dict = SkillDictionary(group, skill);
        if (!dict) continue;
        double real = 0;
        if (dict->GetRealNumber(key, &real, 0)) {
            *out = real;
            return 1;
        }
        SInt32 whole = 0;
        if (dict->GetNumber(key, &whole, 0)) {
            *out = double(whole);
            return 1;
        }
    }
    return 0;
}

UInt8 CheckTimingTags(SInt32 cell, SInt16* delay)
{
    PlistTag* timing = PieceGroup(cell, "Timing");
    if (!timing) return 0;
    ReadSkillTicks(timing, "Delay", delay);
    return 1;
}

void CheckTiming2Tags(SInt32 cell, SInt16* delay1, SInt16* delay2)
{
    PlistTag* timing = PieceGroup(cell, "Timing");
    if (!timing) return;
    ReadSkillTicks(timing, "Delay", delay1);
    ReadSkillTicks(timing, "Delay2", delay2);
}

void CheckTiming3Tags(SInt32 cell, SInt16* delay1, SInt16* delay2, SInt16* delay3, UInt8* option)
{
    PlistTag* timing = PieceGroup(cell, "Timing");
    if (!timing) return;
    if (option) timing->GetBoolean("Option", option, 0);
    ReadSkillTicks(timing, "Delay", delay1);
    ReadSkillTicks(timing, "Delay2", delay2);
    ReadSkillTicks(timing, "Delay3", delay3);
}

UInt8 CheckBasicTimingTag(SInt32 cell, SInt16* delay)
{
    PlistTag* piece = FindPieceTag(cell);
    if (!piece) return 0;
    double seconds = 0;
    SInt32 whole = 0;
    if (!piece->GetRealNumber("Delay", &seconds, 0)) {
        if (!piece->GetNumber("Delay", &whole, 0)) return 0;
        seconds = double(whole);
    }
    if (delay) {
        SInt16 ticks = 0;
        if (seconds != 0) {
            ticks = Ticks(seconds);
            if (ticks < 1) ticks = 1;
        }
        *delay = ticks;
    }
    return 1;
}

UInt8 CheckGeneratorTags(SInt32 cell, SInt8* count, UInt8* option)
{
    if (!count) return 0;
    PlistTag* generator = PieceGroup(cell, "Generator");
    if (!generator) return 0;
    if (option) generator->GetBoolean("Option", option, 0);
    PlistTag* skill = SkillDictionary(generator, CurrentSkill());
    if (!skill) return 0;
    SInt32 n = 0;
    if (skill->GetNumber("Count", &n, 0)) *count = SInt8(UInt8(n));
    return 1;
}

UInt8 CheckMultiGeneratorTags(SInt32 cell, SInt8* count, SInt16* minDelay, SInt16* maxDelay, UInt8* direction,
                              UInt8* ropes, UInt8* option)
{
    PlistTag* generator = PieceGroup(cell, "Generator");
    if (!generator) return 0;
    SInt32 n = 0;
    if (direction && generator->GetNumber("Direction", &n, 0)) *direction = UInt8(n);
    if (ropes && generator->GetNumber("Ropes", &n, 0)) *ropes = UInt8(n);
    if (option) generator->GetBoolean("Option", option, 0);
    double value = 0;
    if (count && GetSkillNumber(generator, "Count", &value)) *count = SInt8(UInt8(Truncated(value)));
    ReadSkillTicks(generator, "Min Delay", minDelay);
    ReadSkillTicks(generator, "Max Delay", maxDelay);
    return 1;
}

UInt8 CheckPlatformTags(SInt32 cell, UInt8* type, UInt8* speed, UInt8* breakHits, UInt8* stop)
{
    PlistTag* settings = CurrentSkillSettings(PieceGroup(cell, "Platform"), "Platform");
    if (!settings) return 0;
    static const Word kTypes[] = {{"Small", 0}, {"Large", 1}, {"Inactive", 255}};
    static const Word kSpeeds[] = {{"Slow", 2}, {"Medium", 3}, {"Fast", 4}};
    static const Word kBreaks[] = {{"Never", 255}, {"1 Hit", 1}, {"2 Hits", 2}};
    ReadWord(settings, "Type", kTypes, type);
    ReadWord(settings, "Speed", kSpeeds, speed);
    ReadWord(settings, "Break", kBreaks, breakHits);
    if (stop) settings->GetBoolean("Stop", stop, 0);
    return 1;
}

UInt8 CheckOptionTags(SInt32 cell, const char* group, const char* key, UInt8* out)
{
    PlistTag* settings = CurrentSkillSettings(PieceGroup(cell, group), group);
    if (!settings) return 0;
    return settings->GetBoolean(key, out, 0) ? 1 : 0;
}

UInt8 CheckBasicOptionTags(SInt32 cell, const char* group, const char* key, UInt8* out)
{
    PlistTag* dict = PieceGroup(cell, group);
    if (!dict) return 0;
    return dict->GetBoolean(key, out, 0) ? 1 : 0;
}

UInt8 GetNoteText(SInt32 cell, unsigned char* text)
{
    PlistTag* piece = FindPieceTag(cell);
    if (!piece) return 0;
    return piece->GetString("Note", text, 0) ? 1 : 0;
}

UInt8 CheckLaserTimerTags(SInt32 cell)
{
    PlistTag* lasers = PieceGroup(cell, "Lasers");
    if (!lasers) return 0;
    PlistTag* dict = nullptr;
    for (int skill = CurrentSkill(); skill >= 0 && !dict; --skill) dict = SkillDictionary(lasers, skill);
    if (!dict) return 0;

    LaserTimer& t = laserTIMER;
    double seconds = 0;
    t.spacing = dict->GetRealNumber("Space", &seconds, 0) ? UInt16(Ticks(seconds)) : 0;
    seconds = 0;
    t.cyclePause = dict->GetRealNumber("Delay", &seconds, 0) ? UInt16(Ticks(seconds)) : 0;
    t.countdown = t.spacing;
    // Laser numbers count from 1; one the sequence does not have fires in
    // its own place.
    for (int i = 0; i < kOrderEntries; ++i) {
        SInt32 number = 0;
        const SInt64 laser = dict->GetNumber(kOrderKeys[i], &number, 0) ? SInt64(number) - 1 : -1;
        t.order[i] = laser >= 0 && laser < t.count ? UInt8(laser) : UInt8(i);
    }
    if (t.count > 2 && (SubRandom() & 1) == 0) {
        t.step = -1;
        t.current = SInt8(t.count - 1);
    } else {
        t.step = 1;
        t.current = 0;
    }
    t.on = 1;
    return 1;
}

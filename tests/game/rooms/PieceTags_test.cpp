// The piece tag readers: each reader's own skill rule, the value kinds it
// accepts, the conversions to ticks and bytes, and the laser timer.
#include "game/rooms/PieceTags.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextBuffer.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/LevelExtraData.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "platform/Memory.h"

namespace {

enum Skill : SInt8 { kNovice, kBeginner, kIntermediate, kAdvanced };

PlistTag* Real(PlistTag* dict, const char* key, const char* value)
{
    return dict->NewTag("real", key, value);
}
PlistTag* Integer(PlistTag* dict, const char* key, const char* value)
{
    return dict->NewTag("integer", key, value);
}
PlistTag* String(PlistTag* dict, const char* key, const char* value)
{
    return dict->NewTag("string", key, value);
}

// A room whose extra text is written from `root` and read back into
// levelEXTRA, as room entry does.
class PieceTags : public ::testing::Test {
protected:
    PieceTags()
    {
        room.Init(40, 30, 9, 0);
        pieces = root.NewDictionary("Pieces");
        savedSkill = heroFILE.skill;
    }
    ~PieceTags() override
    {
        heroFILE.skill = savedSkill;
        levelEXTRA.plist.DeleteChildren();
        levelEXTRA.piecesTag = nullptr;
        room.Dispose();
    }
    PlistTag* Piece(SInt32 cell)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%d", int(cell));
        return pieces->NewDictionary(name);
    }
    void Enter()
    {
        TextBuffer text;
        root.SaveBuffer(&text);
        if (room.extraData) mac::DisposeHandle(room.extraData);
        room.extraData = mac::NewHandleClear(text.DataSize());
        std::memcpy(*room.extraData, text.Start(), std::size_t(text.DataSize()));
        GH3_LoadLevelExtra(&room, &levelEXTRA);
    }

    Level room;
    PlistTag root;
    PlistTag* pieces;
    SInt8 savedSkill;
};

// Per-key fall-back to lower skills for the timings; the current skill's
// dictionary alone for the generator, platform and option readers.
TEST_F(PieceTags, EachReaderKeepsItsOwnSkillFallBack)
{
    PlistTag* timing = Piece(5)->NewDictionary("Timing");
    Real(timing->NewDictionary("Beginner"), "Delay", "1.0");
    Integer(timing->FindDictionary("Beginner", 0), "Delay2", "2");
    Real(timing->NewDictionary("Advanced"), "Delay2", "0.2");
    Integer(Piece(6)->NewDictionary("Generator")->NewDictionary("Beginner"), "Count", "3");
    String(Piece(7)->NewDictionary("Platform")->NewDictionary("Beginner"), "Speed", "Fast");
    Piece(8)->NewDictionary("Stopper")->NewDictionary("Beginner")->NewBoolean("Enabled", 0);
    Enter();

    struct Case {
        SInt8 skill;
        SInt16 delay, delay2;  // ticks; -1 unchanged
        UInt8 hasSkillDict;    // generator, platform and option readers
    } const cases[] = {{kNovice, 15, 30, 1}, {kBeginner, 15, 30, 1}, {kIntermediate, 15, 30, 0}, {kAdvanced, 15, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.skill));
        heroFILE.skill = c.skill;
        SInt16 delay = -1, delay2 = -1;
        CheckTiming2Tags(5, &delay, &delay2);
        EXPECT_EQ(delay, c.delay);
        EXPECT_EQ(delay2, c.delay2);

        SInt8 count = -1;
        EXPECT_EQ(CheckGeneratorTags(6, &count, nullptr), c.hasSkillDict);
        EXPECT_EQ(count, c.hasSkillDict ? 3 : -1);
        UInt8 speed = 9;
        EXPECT_EQ(CheckPlatformTags(7, nullptr, &speed, nullptr, nullptr), c.hasSkillDict);
        EXPECT_EQ(speed, c.hasSkillDict ? 4 : 9);
        UInt8 enabled = 1;
        EXPECT_EQ(CheckOptionTags(8, "Stopper", "Enabled", &enabled), c.hasSkillDict);
        EXPECT_EQ(enabled, c.hasSkillDict ? 0 : 1);
    }
}

TEST_F(PieceTags, GeneratorCountsAndDelays)
{
    PlistTag* generator = Piece(12)->NewDictionary("Generator");
    Integer(generator, "Direction", "257");
    Integer(generator, "Ropes", "-1");
    generator->NewBoolean("Option", 1);
    PlistTag* beginner = generator->NewDictionary("Beginner");
    Real(beginner, "Count", "2.9");
    Integer(beginner, "Min Delay", "2");
    Real(beginner, "Max Delay", "0.5");
    Real(Piece(13)->NewDictionary("Generator")->NewDictionary("Beginner"), "Count", "4.0");
    Enter();
    heroFILE.skill = kBeginner;

    SInt8 count = 0;
    SInt16 minDelay = 0, maxDelay = 0;
    UInt8 direction = 0, ropes = 0, option = 0;
    EXPECT_EQ(CheckMultiGeneratorTags(12, &count, &minDelay, &maxDelay, &direction, &ropes, &option), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(minDelay, 30);
    EXPECT_EQ(maxDelay, 7);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(ropes, 255);
    EXPECT_EQ(option, 1);

    // The single-count reader takes only an integer: a real reads as missing.
    count = 9;
    EXPECT_EQ(CheckGeneratorTags(13, &count, nullptr), 1);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(CheckGeneratorTags(13, nullptr, nullptr), 0);
}

TEST_F(PieceTags, PlatformWordsAreExactAndMayHideInAnInnerDictionary)
{
    PlistTag* outer = Piece(3)->NewDictionary("Platform")->NewDictionary("Intermediate");
    String(outer, "Type", "Large");  // shadowed by the inner dictionary
    PlistTag* inner = outer->NewDictionary("Platform");
    String(inner, "Type", "small");
    String(inner, "Speed", "Medium");
    String(inner, "Break", "1 Hit");
    inner->NewBoolean("Stop", 1);
    Enter();
    heroFILE.skill = kIntermediate;

    UInt8 type = 7, speed = 7, hits = 7, stop = 7;
    EXPECT_EQ(CheckPlatformTags(3, &type, &speed, &hits, &stop), 1);
    EXPECT_EQ(type, 7);  // "small" is not "Small"
    EXPECT_EQ(speed, 3);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(stop, 1);
}

TEST_F(PieceTags, PlainValuesOfThePieceAndMissingOnes)
{
    PlistTag* note = Piece(1);
    String(note, "Note", "Mind the gap");
    Real(note, "Delay", "0.01");
    Integer(Piece(2), "Delay", "0");
    PlistTag* options = Piece(4)->NewDictionary("Henchman");
    options->NewBoolean("Lob Boulders", 1);
    Enter();

    Str255 text;
    EXPECT_EQ(GetNoteText(1, text), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Mind the gap");
    SInt16 delay = -1;
    EXPECT_EQ(CheckBasicTimingTag(1, &delay), 1);
    EXPECT_EQ(delay, 1);  // at least one tick
    EXPECT_EQ(CheckBasicTimingTag(2, &delay), 1);
    EXPECT_EQ(delay, 0);
    UInt8 flag = 0;
    EXPECT_EQ(CheckBasicOptionTags(4, "Henchman", "Lob Boulders", &flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(CheckBasicOptionTags(4, "Henchman", "Pass Floors", &flag), 0);

    // No dictionary for the cell, a group without the key, a room without
    // "Pieces": 0 and nothing written.
    delay = -5;
    EXPECT_EQ(CheckBasicTimingTag(99, &delay), 0);
    EXPECT_EQ(CheckTimingTags(1, &delay), 0);
    EXPECT_EQ(delay, -5);
    Piece(9)->NewDictionary("Timing");
    Enter();
    EXPECT_EQ(CheckTimingTags(9, &delay), 1);  // a group without "Delay"
    EXPECT_EQ(delay, -5);
    root.DeleteTag("Pieces");
    Enter();
    EXPECT_EQ(levelEXTRA.piecesTag, nullptr);
    EXPECT_EQ(GetNoteText(1, text), 0);
}

class LaserTimerTags : public PieceTags {
protected:
    void SetUp() override
    {
        laserTIMER = LaserTimer{};
        heroFILE.skill = kAdvanced;
    }
    PlistTag* Lasers(const char* skill) { return lasers->NewDictionary(skill); }
    PlistTag* lasers = Piece(20)->NewDictionary("Lasers");
};

// The first skill dictionary from the hero's skill down supplies every key:
// a key it lacks is not looked for in a lower one. Missing "Space" is 0
// ticks; an order entry missing or naming a laser the room does not have
// fires in its own place.
TEST_F(LaserTimerTags, TheChosenDictionarySuppliesEveryKey)
{
    PlistTag* beginner = Lasers("Beginner");
    Real(beginner, "Space", "1.0");
    Integer(beginner, "1st", "1");
    PlistTag* intermediate = Lasers("Intermediate");
    Real(intermediate, "Delay", "2.0");
    Integer(intermediate, "1st", "3");
    Integer(intermediate, "3rd", "7");
    Integer(intermediate, "4th", "0");
    Integer(intermediate, "5th", "1");
    Real(intermediate, "6th", "2.0");  // a real: missing
    Enter();
    laserTIMER.count = 5;
    laserTIMER.spacing = laserTIMER.countdown = 99;

    mainSEED = 2;
    EXPECT_EQ(CheckLaserTimerTags(20), 1);
    EXPECT_EQ(laserTIMER.on, 1);
    EXPECT_EQ(laserTIMER.spacing, 0);
    EXPECT_EQ(laserTIMER.countdown, 0);
    EXPECT_EQ(laserTIMER.cyclePause, 30);
    const UInt8 order[6] = {2, 1, 2, 3, 0, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(laserTIMER.order[i], order[i]) << i;

    // Without "Lasers" or a skill dictionary nothing is filled.
    laserTIMER.on = 0;
    EXPECT_EQ(CheckLaserTimerTags(21), 0);
    Piece(22)->NewDictionary("Lasers")->NewDictionary("Expert");
    Enter();
    EXPECT_EQ(CheckLaserTimerTags(22), 0);
    EXPECT_EQ(laserTIMER.on, 0);
}

// More than two lasers draw one random number for the direction; two or
// fewer draw none and always run forward.
TEST_F(LaserTimerTags, DirectionDrawsOnlyForMoreThanTwoLasers)
{
    Real(Lasers("Beginner"), "Space", "0.5");
    Enter();
    for (SInt8 count : {0, 1, 2}) {
        laserTIMER.count = count;
        mainSEED = 12345;
        ASSERT_EQ(CheckLaserTimerTags(20), 1);
        EXPECT_EQ(mainSEED, 12345u);
        EXPECT_EQ(laserTIMER.step, 1);
        EXPECT_EQ(laserTIMER.current, 0);
    }
    bool forward = false, backward = false;
    for (UInt32 seed = 1; seed < 40; ++seed) {
        laserTIMER.count = 3;
        mainSEED = seed;
        UInt32 expectSeed = seed;
        const bool even = (SubRandom_Seed(&expectSeed) & 1) == 0;
        ASSERT_EQ(CheckLaserTimerTags(20), 1);
        EXPECT_EQ(mainSEED, expectSeed);
        EXPECT_EQ(laserTIMER.step, even ? -1 : 1);
        EXPECT_EQ(laserTIMER.current, even ? 2 : 0);
        (even ? backward : forward) = true;
    }
    EXPECT_TRUE(forward && backward);
}

}  // namespace

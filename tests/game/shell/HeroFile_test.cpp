// The hero profile: a new hero's defaults, the rules (orbs, score, lives) as a
// table, the per-skill progress dictionaries (rooms, walls, secrets, hints,
// treasures, orbs), the resets, the custom slots, the invalid-skill alert, the
// game-state reset and the copying of a profile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/KeyNames.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Reporter.h"
#include "tests/game/HeroFixture.h"

namespace {

using filetest::Text;

using filetest::P;

class HeroFileTest : public herotest::HeroProfileTest {
protected:
    PlistTag* Skill(const char* name) { return hero.heroData.FindDictionary(name, 0); }
};

TEST_F(HeroFileTest, ANewHeroHasTheDefaults)
{
    hero.New(kSkillAdvanced);
    EXPECT_EQ(hero.version, 1);
    EXPECT_EQ(hero.SkillLevel(), kSkillAdvanced);
    EXPECT_EQ(hero.MaxLives(), 3);
    EXPECT_EQ(hero.info.rocks, 60);
    for (SInt8 counter : {hero.info.elixirs, hero.info.warps, hero.info.keys, hero.info.bombs, hero.info.gas})
        EXPECT_EQ(counter, 0);
    EXPECT_EQ(hero.weapon, kWeaponNone);
    EXPECT_EQ(hero.day, 1);
    EXPECT_EQ(hero.time, (Time{0, 0, 0}));
    EXPECT_EQ(hero.showExitMarker, 1);
    EXPECT_EQ(hero.videoMode, 0);
    EXPECT_EQ(hero.noSave, 0);

    ASSERT_EQ(hero.keyChar.Size(), 9u);
    ASSERT_EQ(hero.keyNum.Size(), 9u);
    EXPECT_EQ(Text(hero.keyChar.Name()), "this->keyChar");
    EXPECT_EQ(Text(hero.customLevelsName.Name()), "this->customLevelsName");
    const char chars[] = "adwsqe___";
    const char nums[] = {7, 5, 10, 6, 11, 9, 54, 35, 55};
    for (UInt32 i = 0; i < 9; ++i) {
        EXPECT_EQ(hero.keyChar[i], chars[i]) << i;
        EXPECT_EQ(hero.keyNum[i], nums[i]) << i;
    }
    // The key numbers are those of the keys a, d, w, s, q, e, Space, Return, Tab.
    const SInt16 codes[] = {0x00, 0x02, 0x0D, 0x01, 0x0C, 0x0E, 0x31, 0x24, 0x30};
    for (UInt32 i = 0; i < 9; ++i) EXPECT_EQ(hero.keyNum[i], KeyNumberFromCode(codes[i])) << i;

    EXPECT_EQ(hero.shirtColor, 13801);
    EXPECT_EQ(hero.pantsColor, 12548);
    EXPECT_EQ(hero.bootsColor, 14563);
    EXPECT_EQ(hero.hairColor, 15744);
    ASSERT_NE(hero.colorTable, nullptr);
    EXPECT_EQ(hero.heroData.NumChildren(), 0) << "New leaves the tree alone";

    // The rules on a new hero: score 0, and 2 + 0 lives once computed.
    EXPECT_EQ(hero.CalculateScore(-1, 0), 0);
    EXPECT_EQ(hero.info.score, 0);
    EXPECT_EQ(hero.CalculateLives(), 2);
    EXPECT_EQ(hero.MaxLives(), 2);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// What a hero has placed and won, and what the rules make of it.
struct RulesCase {
    const char* what;
    std::vector<int> quest;  // numbers of the pedestal orbs placed
    std::vector<int> extra;  // numbers of the library orbs placed
    const char* inventoryRoom;
    UInt8 powers[4];
    UInt8 armor[4];
    UInt8 villain;
    int treasures;
    SInt16 orbs;
    SInt8 lives;
    SInt8 score;
};

std::vector<int> Range(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

TEST_F(HeroFileTest, TheRulesOfOrbsScoreAndLives)
{
    const RulesCase cases[] = {
        {"nothing", {}, {}, "", {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 2, 0},
        {"one quest orb", {3}, {}, "", {}, {}, 0, 0, 1, 2, 3},
        {"quest orb 10 is never counted", {10}, {}, "", {}, {}, 0, 0, 0, 2, 0},
        {"library orb 14 counts", {}, {14}, "", {}, {}, 0, 0, 1, 2, 2},
        {"library orb 15 does not", {}, {15}, "", {}, {}, 0, 0, 0, 2, 0},
        {"inventory orb in a room counts once", {}, {}, "Hall", {}, {}, 0, 0, 1, 2, 0},
        {"17 orbs: 2 + 8, capped", Range(10), Range(7), "", {}, {}, 0, 0, 17, 9, 44},
        {"18 orbs: 2 + 9, capped", Range(10), Range(7), "Hall", {}, {}, 0, 0, 18, 9, 44},
        {"6 orbs: 2 + 3", Range(6), {}, "", {}, {}, 0, 0, 6, 5, 18},
        {"7 orbs: 2 + 3", Range(7), {}, "", {}, {}, 0, 0, 7, 5, 21},
        {"powers: the fourth does not count", {}, {}, "", {1, 1, 1, 1}, {}, 0, 0, 0, 2, 9},
        {"armour", {}, {}, "", {}, {1, 0, 1, 1}, 0, 0, 0, 2, 6},
        {"villain and treasures", {}, {}, "", {}, {}, 1, 3, 0, 2, 13},
        {"everything: 87 plus the treasures", Range(10), Range(15), "Hall", {1, 1, 1, 1}, {1, 1, 1, 1}, 1, 13, 26, 9,
         100},
        {"the score wraps as a byte", Range(10), Range(15), "", {1, 1, 1, 0}, {1, 1, 1, 1}, 1, 200, 25, 9,
         SInt8(UInt8(287))},
    };
    for (const RulesCase& c : cases) {
        SCOPED_TRACE(c.what);
        hero.heroData.DeleteChildren();
        hero.New(kSkillBeginner);
        for (int n : c.quest) hero.SetQuestOrbLocation(P("GH3 Levels"), P("Room " + std::to_string(n)), char(n));
        for (int n : c.extra) hero.SetExtraOrbLocation(P("GH3 Levels"), P("Room " + std::to_string(n)), char(n));
        hero.SetInventoryOrbLocation(P("GH3 Levels"), P(c.inventoryRoom));
        for (int i = 0; i < 4; ++i) {
            hero.powers[i] = c.powers[i];
            hero.armor[i] = c.armor[i];
        }
        hero.villainDefeated = c.villain;
        for (int t = 0; t < c.treasures; ++t) hero.SaveTreasure(P("Treasure " + std::to_string(t)));

        EXPECT_EQ(hero.CalculateOrbs(-1, 0), c.orbs);
        EXPECT_EQ(hero.CalculateLives(), c.lives);
        EXPECT_EQ(hero.MaxLives(), c.lives);
        EXPECT_EQ(hero.CalculateScore(-1, 0), c.score);
        EXPECT_EQ(SInt8(hero.info.score), c.score);
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(HeroFileTest, ProgressBelongsToTheSkillItWasMadeAt)
{
    hero.skill = kSkillIntermediate;
    hero.SetQuestOrbLocation(P("F"), P("Crypt"), 0);
    hero.SaveTreasure(P("Goblet"));
    hero.SaveWall(P("Crypt"), 4);
    EXPECT_EQ(hero.QuestOrbCount(kSkillIntermediate), 1);
    EXPECT_EQ(hero.TreasureCount(-1), 1);

    hero.skill = kSkillNovice;
    EXPECT_EQ(hero.QuestOrbCount(-1), 0);
    EXPECT_EQ(hero.CalculateScore(-1, 0), 0);
    EXPECT_FALSE(hero.CheckWall(P("Crypt"), 4));
    EXPECT_FALSE(hero.CheckTreasure(P("Goblet")));
    EXPECT_EQ(Skill("Novice"), nullptr) << "reading does not make the skill's dictionary";
    EXPECT_EQ(hero.QuestOrbCount(kSkillIntermediate), 1);
}

TEST_F(HeroFileTest, OrbLocationsReadBackAndReadingMakesMissingEntries)
{
    Str255 file;
    Str31 room;
    hero.GetQuestOrbLocation(file, room, 9);
    EXPECT_EQ(Text(file), "");
    EXPECT_EQ(Text(room), "");
    PlistTag* orbs = Skill("Novice")->FindDictionary("Orb Locations", 0);
    ASSERT_NE(orbs, nullptr);
    EXPECT_NE(orbs->FindString("Pedestal Orb File 9", 0), nullptr);
    EXPECT_NE(orbs->FindString("Pedestal Orb Room 9", 0), nullptr);
    EXPECT_EQ(hero.QuestOrbCount(-1), 0) << "an empty room is not a placed orb";

    hero.SetExtraOrbLocation(P("Custom One"), P("Library"), 12);
    hero.SetInventoryOrbLocation(P("GH3 Levels"), P("Stair Hall"));
    hero.GetExtraOrbLocation(file, room, 12);
    EXPECT_EQ(Text(file), "Custom One");
    EXPECT_EQ(Text(room), "Library");
    hero.GetInventoryOrbLocation(file, room);
    EXPECT_EQ(Text(file), "GH3 Levels");
    EXPECT_EQ(Text(room), "Stair Hall");

    // A room name longer than a room buffer holds is cut to fit it.
    const std::string longName(200, 'r');
    hero.SetQuestOrbLocation(P(std::string(250, 'f')), P(longName), 1);
    Str31 small;
    small[0] = 0;
    hero.GetQuestOrbLocation(file, small, 1);
    EXPECT_EQ(Text(small), longName.substr(0, 31));
    EXPECT_EQ(Text(file), std::string(250, 'f'));
}

TEST_F(HeroFileTest, SaveLevelNameMarksRoomsExceptTheEndsAndDemoHeroes)
{
    struct Case {
        const char* room;
        UInt8 noSave;
        bool marked;
    };
    const Case cases[] = {
        {"Ante Room ll", 0, true}, {"the end", 0, true},    {"The End", 0, false},
        {"The End 2", 0, false},   {"", 0, false},          {"Great Hall", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        hero.heroData.DeleteChildren();
        hero.noSave = c.noSave;
        hero.SaveLevelName(P(c.room));
        PlistTag* skill = Skill("Novice");
        PlistTag* levels = skill ? skill->FindDictionary("Levels", 0) : nullptr;
        PlistTag* room = levels ? levels->FindDictionary(c.room, 0) : nullptr;
        if (c.marked) {
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(Text(room->FindBoolean("Visited", 0)->value), "true/");
        } else {
            EXPECT_EQ(hero.heroData.NumChildren(), 0) << "nothing changes";
        }
    }
}

TEST_F(HeroFileTest, WallsAndSecretsAreKeptPerRoomAndNumber)
{
    using Check = Boolean (HeroFile::*)(const unsigned char*, SInt32);
    using Save = void (HeroFile::*)(const unsigned char*, SInt32);
    struct Kind {
        const char* name;
        Check check;
        Save save;
    };
    for (const Kind& k : {Kind{"Walls", &HeroFile::CheckWall, &HeroFile::SaveWall},
                          Kind{"Secrets", &HeroFile::CheckSecret, &HeroFile::SaveSecret}}) {
        SCOPED_TRACE(k.name);
        hero.heroData.DeleteChildren();
        EXPECT_FALSE((hero.*k.check)(P("Crypt"), 3));
        EXPECT_EQ(hero.heroData.NumChildren(), 0) << "a missing dictionary is not made";

        (hero.*k.save)(P("Crypt"), 3);
        (hero.*k.save)(P("Crypt"), 1234567);
        EXPECT_TRUE((hero.*k.check)(P("Crypt"), 3));
        EXPECT_TRUE((hero.*k.check)(P("Crypt"), 1234567));
        EXPECT_FALSE((hero.*k.check)(P("Crypt"), 4));
        EXPECT_FALSE((hero.*k.check)(P("Tower"), 3));

        // Checking a room without entry made an empty room dictionary, which
        // the clean-up before saving removes.
        PlistTag* dict = Skill("Novice")->FindDictionary(k.name, 0);
        ASSERT_NE(dict, nullptr);
        ASSERT_NE(dict->FindDictionary("Tower", 0), nullptr);
        EXPECT_EQ(dict->FindDictionary("Tower", 0)->NumChildren(), 0);
        hero.heroData.Cleanup();
        EXPECT_EQ(dict->FindDictionary("Tower", 0), nullptr);
        EXPECT_NE(dict->FindDictionary("Crypt", 0)->FindBoolean("1234567", 0), nullptr);
    }
}

TEST_F(HeroFileTest, HintsAreWalkedRoomByRoomInStoredOrder)
{
    Str255 text;
    Str31 room;
    EXPECT_EQ(hero.NumHints(), 0);
    EXPECT_FALSE(hero.GetHintText(0, text, room));
    EXPECT_EQ(hero.heroData.NumChildren(), 0);

    hero.SaveHint(P("Crypt"), 2, P("Mind the bats."));
    hero.SaveHint(P("Crypt"), 0, P("Look up."));
    hero.SaveHint(P("Shield"), 0, P("Hold the [Q] key."));
    hero.SaveHint(P("Crypt"), 2, P("Mind the rats."));  // replaces, keeps its place
    EXPECT_EQ(hero.NumHints(), 3);
    EXPECT_TRUE(hero.CheckHint(P("Crypt"), 0));
    EXPECT_FALSE(hero.CheckHint(P("Crypt"), 1));
    EXPECT_FALSE(hero.CheckHint(P("Tower"), 0));

    const std::pair<const char*, const char*> expected[] = {
        {"Mind the rats.", "Crypt"}, {"Look up.", "Crypt"}, {"Hold the [Q] key.", "Shield"}};
    for (SInt16 n = 0; n < 3; ++n) {
        ASSERT_TRUE(hero.GetHintText(n, text, room)) << n;
        EXPECT_EQ(Text(text), expected[n].first);
        EXPECT_EQ(Text(room), expected[n].second);
    }
    EXPECT_FALSE(hero.GetHintText(SInt16(hero.NumHints()), text, room)) << "n equal to the count is past the end";
    EXPECT_FALSE(hero.GetHintText(-1, text, room));
}

TEST_F(HeroFileTest, EveryStoredHintCanBeReachedPastOneHundredAndTwentySeven)
{
    for (int r = 0; r < 20; ++r)
        for (int i = 0; i < 10; ++i)
            hero.SaveHint(P("Room " + std::to_string(r)), i, P("Hint " + std::to_string(r * 10 + i)));
    ASSERT_EQ(hero.NumHints(), 200);
    Str255 text;
    Str31 room;
    for (SInt16 n : {127, 128, 150, 199}) {
        ASSERT_TRUE(hero.GetHintText(n, text, room)) << n;
        EXPECT_EQ(Text(text), "Hint " + std::to_string(n));
        EXPECT_EQ(Text(room), "Room " + std::to_string(n / 10));
    }
    EXPECT_FALSE(hero.GetHintText(200, text, room));
}

TEST_F(HeroFileTest, TreasuresAreCountedNamedAndChecked)
{
    Str31 name;
    EXPECT_EQ(hero.NumTreasures(), 0);
    EXPECT_FALSE(hero.GetTreasureInfo(0, name));
    EXPECT_EQ(name[0], 0);
    EXPECT_FALSE(hero.CheckTreasure(P("Goblet")));

    hero.SaveTreasure(P("Goblet"));
    hero.SaveTreasure(P("Crown"));
    hero.SaveTreasure(P("Goblet"));
    EXPECT_EQ(hero.NumTreasures(), 2);
    EXPECT_EQ(hero.TreasureCount(-1), 2);
    EXPECT_TRUE(hero.CheckTreasure(P("Crown")));
    ASSERT_TRUE(hero.GetTreasureInfo(1, name));
    EXPECT_EQ(Text(name), "Crown");
    std::memcpy(name, "\x03xyz", 4);
    EXPECT_FALSE(hero.GetTreasureInfo(2, name));
    EXPECT_EQ(name[0], 0) << "an empty name past the end";
    EXPECT_FALSE(hero.GetTreasureInfo(-1, name));
}

TEST_F(HeroFileTest, ResetsDeleteOnlyWhatTheyName)
{
    hero.SetQuestOrbLocation(P("F"), P("Crypt"), 0);
    hero.SaveWall(P("Crypt"), 1);
    hero.SaveSecret(P("Crypt"), 2);
    hero.SaveHint(P("Crypt"), 0, P("Hint"));
    hero.SaveTreasure(P("Goblet"));
    hero.SaveLevelName(P("Crypt"));
    hero.skill = kSkillBeginner;
    hero.SaveLevelName(P("Tower"));
    hero.skill = kSkillNovice;

    hero.ResetSecrets();
    PlistTag* novice = Skill("Novice");
    for (const char* gone : {"Walls", "Secrets", "Treasure", "Hints"}) EXPECT_EQ(novice->FindDictionary(gone, 0), nullptr);
    EXPECT_NE(novice->FindDictionary("Orb Locations", 0), nullptr);
    EXPECT_NE(novice->FindDictionary("Levels", 0), nullptr);

    hero.ResetOrbs();
    EXPECT_EQ(novice->FindDictionary("Orb Locations", 0), nullptr);
    EXPECT_NE(novice->FindDictionary("Levels", 0), nullptr);
    hero.ResetOrbs();  // nothing left to delete

    hero.ResetQuest();
    EXPECT_EQ(Skill("Novice"), nullptr);
    EXPECT_NE(Skill("Beginner"), nullptr) << "other skills stay";
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(HeroFileTest, AnInvalidSkillAlertsAndUsesTheRoot)
{
    std::memcpy(hero.spec.name, "\x06Perrin", 7);
    for (char bad : {char(4), char(-2), char(100)}) {
        mac::ReporterReset();
        EXPECT_EQ(hero.GetSkillDict(bad), &hero.heroData) << int(bad);
        ASSERT_EQ(mac::ReporterCount(), 1);
        const mac::ReportRecord* r = mac::ReporterRecent(0);
        EXPECT_EQ(r->kind, mac::ReportKind::kAlert);
        EXPECT_EQ(Text(r->message), "Invalid skill level for hero file.");
        EXPECT_EQ(Text(r->detail), "Perrin");
    }
    mac::ReporterReset();
    PlistTag* advanced = hero.GetSkillDict(kSkillAdvanced);
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced, Skill("Advanced")) << "made when missing";
    hero.skill = kSkillAdvanced;
    EXPECT_EQ(hero.GetSkillDict(-1), advanced);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(HeroFileTest, CustomLevelsNameCopiesSlotsZeroToThree)
{
    for (UInt32 i = 0; i < 4; ++i) {
        P name("Custom " + std::to_string(i));
        std::memcpy(hero.customLevelsName[i], name.s, name.s[0] + 1);
    }
    Str255 out;
    for (char n = 0; n < 4; ++n) {
        hero.CustomLevelsName(n, out);
        EXPECT_EQ(Text(out), "Custom " + std::to_string(n));
    }
    for (char n : {char(4), char(-1), char(127)}) {
        std::memcpy(out, "\x03xyz", 4);
        hero.CustomLevelsName(n, out);
        EXPECT_EQ(out[0], 0) << int(n);
    }
}

TEST_F(HeroFileTest, InfoResetClearsThePerGameStateAndRecomputesTheScore)
{
    heroFILE.New(kSkillNovice);
    heroFILE.heroData.DeleteChildren();
    heroFILE.SetQuestOrbLocation(P("F"), P("Crypt"), 0);
    HeroInfo& info = heroFILE.info;
    std::memset(&info, 7, sizeof(info));
    info.exitDirection = 2;

    info.Reset();
    // Zeroed.
    for (UInt32 v : {UInt32(info.throwing), UInt32(info.attackFlag), UInt32(info.currentLives),
                     UInt32(info.throwCharge), UInt32(info.lockMode), UInt32(info.longJump),
                     UInt32(info.checkpointCell), UInt32(info.weaponRequest), UInt32(info.storeToggle),
                     UInt32(info.shieldSoundOn), UInt32(info.spareFlagC), UInt32(info.exitFromLevel),
                     UInt32(info.exitCode), UInt32(info.exitToLevel)})
        EXPECT_EQ(v, 0u);
    // Kept.
    for (SInt8 v : {info.rocks, info.elixirs, info.warps, info.keys, info.bombs, info.gas}) EXPECT_EQ(v, 7);
    for (UInt8 v : {info.weaponState, info.weaponTakeOut, UInt8(info.customLevelsSlot), info.spareFlagA,
                    info.spareFlagB})
        EXPECT_EQ(v, 7);
    EXPECT_EQ(info.exitDirection, 2);
    EXPECT_EQ(info.score, 3) << "one quest orb";
    heroFILE.heroData.DeleteChildren();
}

TEST_F(HeroFileTest, AssignmentCopiesOnlyWhichFileTheProfileIs)
{
    HeroFile other;
    other.New(kSkillAdvanced);
    std::memcpy(other.spec.name, "\x05Tamsi", 6);
    other.spec.parID = 42;
    other.info.rocks = 5;
    other.SaveTreasure(P("Crown"));

    hero = other;
    EXPECT_EQ(Text(hero.spec.name), "Tamsi");
    EXPECT_EQ(hero.spec.parID, 42);
    EXPECT_EQ(hero.SkillLevel(), kSkillNovice);
    EXPECT_EQ(hero.info.rocks, 60);
    EXPECT_EQ(hero.NumTreasures(), 0);
    EXPECT_NE(hero.colorTable, other.colorTable);

    HeroFile& self = hero;
    hero = self;
    EXPECT_EQ(Text(hero.spec.name), "Tamsi");
}

TEST_F(HeroFileTest, AFreshProfileIsEmptyUntilNew)
{
    HeroFile blank;
    EXPECT_EQ(blank.colorTable, nullptr);
    EXPECT_EQ(blank.keyChar.Size(), 0u);
    EXPECT_EQ(Text(blank.keyChar.Name()), "(unnamed)");
    Str255 text;
    EXPECT_EQ(blank.GetKeyString(kKeyJump, text, 1), 1) << "no keys yet";
    EXPECT_EQ(Text(text), "[???]");
    blank.CustomLevelsName(0, text);
    EXPECT_EQ(text[0], 0);
}

TEST_F(HeroFileTest, RestoreKeepsTheClockAndTheDemoMarkAndRecoloursTheHero)
{
    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    hero.skill = kSkillIntermediate;
    NewHeroFile(&hero, "Restored"_p, 0, nullptr);
    hero.skill = kSkillNovice;
    hero.noSave = 1;
    gameTIME.Set(13, 45, 7);
    HERO.lookup = nullptr;
    hero.Restore();
    CloseFile(&hero);
    EXPECT_EQ(gameTIME, (Time{13, 45, 7}));
    EXPECT_EQ(hero.noSave, 1);
    EXPECT_EQ(hero.SkillLevel(), kSkillIntermediate) << "reloaded at its stored skill";
    EXPECT_EQ(HERO.lookup, hero.colorTable);
    HERO.lookup = nullptr;
    gameTIME.Set(0, 0, 0);
}

// A file found damaged was told of when it was read: its refused saves, in
// play or not, say nothing more.
TEST_F(HeroFileTest, ADamagedFilesRefusedSavesAreNotToldAgain)
{
    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    NewHeroFile(&hero, "Marred"_p, 0, nullptr);
    ASSERT_EQ(SaveHeroReported(hero), mac::noErr);  // no failure told before
    ReportDamagedHeroFile(hero);
    ASSERT_EQ(mac::ReporterCount(), 1);
    for (UInt8 play : {0, 1}) {
        gamePLAY = play;
        EXPECT_NE(SaveHeroReported(hero), mac::noErr);
        EXPECT_NE(SaveHeroPrefsReported(hero), mac::noErr);
    }
    gamePLAY = 0;
    EXPECT_EQ(mac::ReporterCount(), 1);
    ForgetDamagedHeroFile(hero);
    EXPECT_EQ(SaveHeroReported(hero), mac::noErr);
    CloseFile(&hero);
}

TEST_F(HeroFileTest, ANewHeroTakesTheSelectedHerosSkillElseTheMainScreens)
{
    const SInt8 keepSkill = heroFILE.skill;
    const HeroList keepList = heroLIST;
    const SInt8 keepMain = mainSkill;
    heroFILE.skill = kSkillAdvanced;
    mainSkill = kSkillBeginner;
    struct Case {
        SInt16 selection;
        char skill;
    };
    for (const Case& c : {Case{-1, kSkillBeginner}, Case{0, kSkillAdvanced}, Case{5, kSkillAdvanced}}) {
        heroLIST.current = c.selection;
        EXPECT_EQ(GetNewSkill(), c.skill) << c.selection;
    }
    heroFILE.skill = keepSkill;
    heroLIST = keepList;
    mainSkill = keepMain;
}

}  // namespace

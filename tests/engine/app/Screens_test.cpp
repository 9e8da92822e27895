#include "engine/app/Screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "platform/Events.h"
#include "platform/Reporter.h"

namespace {

using Log = std::vector<std::string>;

// A screen that records every operation as "<tag> <operation>" and runs a
// script from Main (pass number from 1). Without a script Main advances the
// state as the base does; the effects always advance.
class ScriptedScreen final : public Screen {
public:
    ScriptedScreen(std::string tag, Log* log, bool wantsEvents = false) : tag(std::move(tag)), log(log)
    {
        wantsSystemEvents = wantsEvents ? 1 : 0;
    }

    void Initialize() override { Note("Initialize"); }
    void Open() override { Note("Open"); }
    void OpenEffect() override
    {
        Note("OpenEffect");
        if (advanceOnOpen) AdvanceScreenState();
    }
    void Main() override
    {
        Note("Main");
        ++passes;
        if (script)
            script(passes);
        else
            AdvanceScreenState();
    }
    void CloseEffect() override
    {
        Note("CloseEffect");
        AdvanceScreenState();
    }
    void Close() override { Note("Close"); }
    void Dispose() override { Note("Dispose"); }
    void Events() override { Note("Events"); }

    std::function<void(int pass)> script;
    bool advanceOnOpen = true;
    int passes = 0;

private:
    void Note(const char* op) { log->push_back(tag + " " + op); }

    std::string tag;
    Log* log;
};

class ScreenStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ResetEventsForTesting();
        mac::ReporterReset();
        ResetScreensForTesting();
        EnableAllEvents();
    }
    void TearDown() override
    {
        ResetScreensForTesting();
        EnableAllEvents();
    }

    Log log;
};

TEST_F(ScreenStack, OpeningAScreenFromAnotherClosesAndReopensTheOneBelow)
{
    ScriptedScreen a("A", &log), b("B", &log);
    int nullEvents = 0;
    a.script = [&](int pass) {
        if (theEVENT.what == mac::nullEvent) ++nullEvents;
        if (pass == 1) {
            OpenScreen(&b, false);
            EXPECT_EQ(GetCurrentScreen(), &a);
            EXPECT_EQ(GetScreenState(), 0);  // re-opened: opening again
            EXPECT_EQ(GetPreviousScreen(), &b);
        } else {
            CloseScreen();
        }
    };
    b.script = [&](int) {
        EXPECT_EQ(GetPreviousScreen(), &a);
        EXPECT_EQ(GetNextScreen(), &a);
        EXPECT_TRUE(CheckScreenOpen(&a));
        AdvanceScreenState();
    };

    OpenScreen(&a, false);

    const Log expected = {
        "A Initialize", "A Open", "A OpenEffect", "A Main",
        // A closes to make room, B runs to its end, A opens again.
        "A CloseEffect", "A Close", "B Initialize", "B Open", "B OpenEffect", "B Main", "B CloseEffect", "B Close",
        "B Dispose", "A Open",
        // Back in A's loop: its opening effect runs again.
        "A OpenEffect", "A Main", "A CloseEffect", "A Close", "A Dispose"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(GetCurrentScreen(), nullptr);
    EXPECT_EQ(GetNextScreen(), nullptr);
    EXPECT_EQ(nullEvents, 2);  // headless fetches with nothing pending give null records
}

TEST_F(ScreenStack, BaseOperationsPassThroughEveryStateInThreePasses)
{
    struct Plain : Screen {
        int mains = 0;
        void Main() override
        {
            ++mains;
            Screen::Main();
        }
    } plain;
    OpenScreen(&plain, false);
    // Pass 1: OpenEffect 0->1, Main 1->2; pass 2: CloseEffect 2->3.
    EXPECT_EQ(plain.mains, 1);
    EXPECT_EQ(GetScreenState(), 3);
}

TEST_F(ScreenStack, ReplaceOpensTheNewScreenInPlaceOfTheCurrentOne)
{
    ScriptedScreen base("Base", &log), a("A", &log), b("B", &log);
    base.script = [&](int pass) {
        if (pass == 1)
            OpenScreen(&a, false);
        else
            CloseScreen();
    };
    a.script = [&](int) { OpenScreen(&b, true); };
    Screen* previousInB = nullptr;
    Screen* nextInB = nullptr;
    b.script = [&](int) {
        previousInB = GetPreviousScreen();
        nextInB = GetNextScreen();
        AdvanceScreenState();
    };

    OpenScreen(&base, false);

    EXPECT_EQ(previousInB, &a);
    EXPECT_EQ(nextInB, &base);
    const Log expected = {"Base Initialize", "Base Open", "Base OpenEffect", "Base Main", "Base CloseEffect",
                          "Base Close", "A Initialize", "A Open", "A OpenEffect", "A Main", "A CloseEffect",
                          "A Close", "A Dispose", "B Initialize", "B Open", "B OpenEffect", "B Main",
                          "B CloseEffect", "B Close", "B Dispose", "Base Open", "Base OpenEffect", "Base Main",
                          "Base CloseEffect", "Base Close", "Base Dispose"};
    EXPECT_EQ(log, expected);
}

TEST_F(ScreenStack, ReplaceOnAnEmptyStackOpensNormally)
{
    ScriptedScreen a("A", &log);
    OpenScreen(&a, true);
    const Log expected = {"A Initialize", "A Open", "A OpenEffect", "A Main", "A CloseEffect", "A Close",
                          "A Dispose"};
    EXPECT_EQ(log, expected);
}

TEST_F(ScreenStack, AScreenOpenedOnTopOfItselfIsNotInitializedOrDisposedTwice)
{
    ScriptedScreen a("A", &log);
    int depthSeen = 0;
    a.script = [&](int pass) {
        if (pass == 1) {
            OpenScreen(&a, false);
        } else {
            depthSeen = std::max<int>(depthSeen, screenSTACK.Size());
            CloseScreen();
        }
    };
    OpenScreen(&a, false);

    const Log expected = {"A Initialize", "A Open", "A OpenEffect", "A Main", "A CloseEffect", "A Close",
                          // the second opening: no Initialize, no Dispose
                          "A Open", "A OpenEffect", "A Main", "A CloseEffect", "A Close",
                          // the first one opens again
                          "A Open", "A OpenEffect", "A Main", "A CloseEffect", "A Close", "A Dispose"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(depthSeen, 2);
}

TEST_F(ScreenStack, CloseScreenInTheOpeningStateGoesStraightToClosing)
{
    ScriptedScreen a("A", &log);
    a.advanceOnOpen = false;  // the opening effect never finishes by itself
    a.script = [&](int) {
        EXPECT_EQ(GetScreenState(), 0);
        CloseScreen();
        EXPECT_EQ(GetScreenState(), 2);
    };
    OpenScreen(&a, false);
    const Log expected = {"A Initialize", "A Open", "A OpenEffect", "A Main", "A CloseEffect", "A Close",
                          "A Dispose"};
    EXPECT_EQ(log, expected);
}

TEST_F(ScreenStack, AFullStackRefusesThePush)
{
    std::vector<std::unique_ptr<ScriptedScreen>> screens;
    for (int i = 0; i <= kScreenStackSize; ++i) screens.push_back(std::make_unique<ScriptedScreen>("S", &log));
    int deepest = 0;
    for (int i = 0; i <= kScreenStackSize; ++i) {
        ScriptedScreen* next = i < kScreenStackSize ? screens[i + 1].get() : nullptr;
        screens[i]->script = [&, next](int pass) {
            deepest = std::max<int>(deepest, screenSTACK.Size());
            if (pass == 1 && next)
                OpenScreen(next, false);
            else
                CloseScreen();
        };
    }
    OpenScreen(screens[0].get(), false);

    EXPECT_EQ(deepest, kScreenStackSize);
    EXPECT_EQ(screens[kScreenStackSize]->passes, 0);  // the 21st never ran
    EXPECT_EQ(std::count(log.begin(), log.end(), "S Initialize"), kScreenStackSize);
    EXPECT_EQ(std::count(log.begin(), log.end(), "S Dispose"), kScreenStackSize);
    EXPECT_TRUE(screenSTACK.IsEmpty());
    ASSERT_GE(mac::ReporterCount(), 1);
}

TEST_F(ScreenStack, CallsDuringAnUpdateChangeNothing)
{
    ScriptedScreen a("A", &log), b("B", &log);
    a.script = [&](int pass) {
        if (pass > 1) {
            CloseScreen();
            return;
        }
        AdvanceScreenState();
        ASSERT_EQ(GetScreenState(), 2);
        SetScreenState(1);
        onlyUpdate = 1;
        CloseScreen();
        AdvanceScreenState();
        SetScreenState(3);
        OpenScreen(&b, false);
        OpenScreen(&b, true);
        EXPECT_EQ(GetScreenState(), 1);
        EXPECT_EQ(screenSTACK.Size(), 1);
        EXPECT_EQ(closeCurrentRemember, nullptr);
        onlyUpdate = 0;
    };
    OpenScreen(&a, false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B Initialize"), 0);
    EXPECT_EQ(a.passes, 2);
}

TEST_F(ScreenStack, OnlyScreensThatWantSystemEventsGetOtherThanUpdates)
{
    ScriptedScreen quiet("Q", &log, false), wanting("W", &log, true);
    gEventREC = &theEVENT;
    theEVENT = mac::EventRecord{mac::keyDown, 0x0C00 | 'q', 0, Point{0, 0}, 0};

    EXPECT_FALSE(SendScreenEvent());  // no screen
    screenSTACK.Push(&quiet);
    EXPECT_FALSE(SendScreenEvent());
    screenSTACK.Pop(nullptr);
    screenSTACK.Push(&wanting);
    EXPECT_TRUE(SendScreenEvent());
    EXPECT_EQ(onlyUpdate, 0);
    const Log expected = {"W Events"};
    EXPECT_EQ(log, expected);
}

TEST_F(ScreenStack, AllEventsModeFollowsTheScreensThatWantSystemEvents)
{
    ScriptedScreen a("A", &log, true), b("B", &log, false), c("C", &log, true);
    bool inB = true, inC = false, aAfterReturn = false;
    a.script = [&](int pass) {
        if (pass == 1) {
            OpenScreen(&b, false);
            aAfterReturn = AllEventsEnabled();
        } else {
            CloseScreen();
        }
    };
    b.script = [&](int pass) {
        inB = AllEventsEnabled();
        if (pass == 1)
            OpenScreen(&c, false);
        else
            CloseScreen();
    };
    c.script = [&](int) {
        inC = AllEventsEnabled();
        CloseScreen();
    };

    ASSERT_TRUE(AllEventsEnabled());
    OpenScreen(&a, false);

    EXPECT_FALSE(inB);         // switched off for a screen that does not want system events
    EXPECT_FALSE(inC);         // wanting them does not switch the mode back on
    EXPECT_TRUE(aAfterReturn);  // but re-opening a screen that wants them does
}

TEST_F(ScreenStack, AScreenThatGetsNoEventsNeverFetchesThem)
{
    for (UInt8 gets : {UInt8(1), UInt8(0)}) {
        ScriptedScreen a("A", &log);
        a.getsEvents = gets;
        UInt16 seen = 0xFFFF;
        a.script = [&](int pass) {
            if (pass == 1) {
                mac::EventRecord e{mac::keyDown, 0x0000 | 'a', 0, Point{0, 0}, 0};
                mac::PostEventRecord(e);
            } else {
                seen = theEVENT.what;
                CloseScreen();
            }
        };
        OpenScreen(&a, false);
        EXPECT_EQ(seen, gets ? mac::keyDown : mac::nullEvent) << "getsEvents " << int(gets);
    }
}

TEST_F(ScreenStack, FlushScreenEventsClearsTheRecordAndTheRequests)
{
    theEVENT = mac::EventRecord{mac::keyDown, 1, 2, Point{3, 4}, 5};
    quitEVENT = prefsEVENT = menuCLICKED = 1;
    FlushScreenEvents();
    EXPECT_EQ(theEVENT.what, 0);
    EXPECT_EQ(theEVENT.message, 0u);
    EXPECT_EQ(theEVENT.when, 0u);
    EXPECT_EQ(theEVENT.where, (Point{-32768, -32768}));
    EXPECT_EQ(theEVENT.modifiers, 0);
    EXPECT_EQ(quitEVENT + prefsEVENT + menuCLICKED, 0);
}

}  // namespace

// A help box in a recorded game replays in step: the hero walks, picks up a
// hint scroll whose box is shown (answered with Return while recording) and
// walks and jumps on, while the input recorder records. A fresh process of
// this test program plays the demo with the box shown too and no input at
// all: the box closes by itself after two seconds, and every tick's hash of
// the hero (with the recorder's place in its stream) and the final random
// seed are the same in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "game/frontend/HelpBox.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Controls.h"
#include "platform/Time.h"
#include "tests/engine/DialogScript.h"
#include "tests/game/hero/HeroReplayFixture.h"

namespace {

using namespace heroreplay;

const ReplayPlan kHintPlan{"GH3_HELP_BOX_REPLAY_FOLDER",
                           "HelpBoxReplayTest.DISABLED_ReplaysTheRecordedHintWhenAsked",
                           "help-box-hashes.txt",
                           "help-box-replay-output.txt",
                           "Help box"_p,
                           "Scripted hint"_p,
                           0x2468BDF1u,
                           0x0DDBA11Fu};

// ---- The room: 40 x 12 cells, floor along rows 10 and 11.

constexpr SInt16 kHintColumns = 40, kHintRows = 12;
constexpr SInt16 kHintGround = 320;
constexpr SInt16 kHintFloorMask = 200;
// The hint scroll lies at the feet of a hero whose centre is at x 400.
constexpr SInt16 kScrollX = 400;
constexpr UInt8 kHintKind = 8;

std::vector<Scene> HintScenes()
{
    std::vector<Scene> scenes = {
        // A walk to the right and a rest.
        {200, kHintGround, 1, {{kRight, 12}, {0, 6}}, 0},
        // The scroll picked up (its box shows at the take frame), then a walk
        // back and a jump: the stream after the box must meet the same ticks.
        {SInt16(kScrollX - kHeroW / 2),
         kHintGround,
         1,
         {{0, 2}, {kAction, 3}, {0, 20}, {kLeft, 15}, {kJump, 4}, {0, 25}},
         0},
    };
    for (Scene& s : scenes)
        for (const Hold& h : s.plan) s.ticks += h.ticks;
    return scenes;
}

// A hint text as long as a custom room's can be.
void HintText(unsigned char* s)
{
    std::string text;
    while (text.size() < 255) text += "The drawbridge rises at dusk; cross before the bell. ";
    s[0] = 255;
    std::copy_n(text.begin(), 255, s + 1);
}

class HelpBoxReplayTest : public HeroReplayFixture {
protected:
    HelpBoxReplayTest() : HeroReplayFixture(kHintColumns, kHintRows) {}

    void SetUp() override
    {
        HeroReplayFixture::SetUp();
        const ItemGH& item = _ITEM[0];
        saved = {item.kind, item.action, item.cell, item.floating, item.rect};
        std::copy_n(item.message, 256, savedMessage);
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
    }
    void TearDown() override
    {
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        ItemGH& item = _ITEM[0];
        item.kind = saved.kind;
        item.action = saved.action;
        item.cell = saved.cell;
        item.floating = saved.floating;
        item.rect = saved.rect;
        std::copy_n(savedMessage, 256, item.message);
        HeroReplayFixture::TearDown();
    }

    void BuildRoom() override
    {
        room.FillMask(kHintFloorMask, UInt8(kHintFloorMask));
        for (SInt16 c = 0; c < kHintColumns; ++c) {
            room.Put(3, c, 10, kHintFloorMask);
            room.Put(3, c, 11, kHintFloorMask);
        }
    }

    // The scroll back at its place for every scene.
    static void BeginScene(const Scene&)
    {
        ItemGH& scroll = _ITEM[0];
        scroll.on = 1;
        scroll.kind = kHintKind;
        scroll.action = 0;
        scroll.cell = -1;
        scroll.floating = 0;
        scroll.rect = Rect{SInt16(kHintGround - 16), SInt16(kScrollX - 8), kHintGround, SInt16(kScrollX + 8)};
        HintText(scroll.message);
    }

    std::vector<UInt64> Run(bool live) { return RunScenes(HintScenes(), live, BeginScene); }

    // What the scenes change of the item slot (the fixture puts `on` back).
    struct {
        decltype(ItemGH::kind) kind;
        decltype(ItemGH::action) action;
        decltype(ItemGH::cell) cell;
        decltype(ItemGH::floating) floating;
        Rect rect;
    } saved{};
    Str255 savedMessage{};
};

TEST_F(HelpBoxReplayTest, RecordedHintReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    mac::EventLoopTimerRef timer = nullptr;
    dialogscript::script.clear();
    // The box's answer: Return, pressed once the box runs its loop.
    dialogscript::Key(mac::scan::Return);
    mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.05, 0.05, dialogscript::RunNextAction, nullptr, &timer);
    RecordAndReplayInChild(
        kHintPlan, [&] { return Run(true); },
        [&] {
            EXPECT_TRUE(dialogscript::script.empty()) << "no box waited for the key";
            EXPECT_EQ(_ITEM[0].on, 0) << "the scroll was never taken";
        });
    mac::RemoveEventLoopTimer(timer);
    dialogscript::script.clear();
}

// The replaying half, run in a process of its own by the test above: the
// same room and scenes, the saved demo, no input and another seed in
// mainSEED. Nobody answers the box: it closes after two seconds.
TEST_F(HelpBoxReplayTest, DISABLED_ReplaysTheRecordedHintWhenAsked)
{
    const char* folder = ReplayFolder(kHintPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedHintReplaysTickForTickInAFreshProcess";
    const UInt32 start = mac::TickCount();
    ReplayRecorded(kHintPlan, folder, [&] { return Run(false); });
    EXPECT_EQ(_ITEM[0].on, 0) << "the scroll was never taken";
    EXPECT_GE(mac::TickCount() - start, 120u) << "the box did not stay its two seconds";
}

}  // namespace

#include "game/shell/FrameList.h"
#include "game/shell/SpritesGH.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "platform/Reporter.h"

namespace {

std::string ArrayName(const Frame* first)
{
    Str31 name;
    first->GetArrayName(name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Ids that the sprite code and the room data use as numbers.
struct KnownArray {
    SInt16 id;
    const char* name;
    SInt16 count;
    Frame* first;
};

TEST(FrameList, RegistersEveryArrayUnderItsFixedId)
{
    SetupFrames();
    ASSERT_EQ(curFrame, 358);
    EXPECT_EQ(frameLIST[358], nullptr);
    EXPECT_EQ(frameLIST[359], nullptr);

    const KnownArray known[] = {
        {0, "noactionFRAME", 1, noactionFRAME},      {1, "chandelierFRAME", 1, chandelierFRAME},
        {154, "standFRAME", 1, standFRAME},          {159, "climbFRAME", 3, climbFRAME},
        {182, "armaimFRAME", 16, armaimFRAME},       {211, "rolloffFRAME", 2, rolloffFRAME},
        {225, "rolloff_FRAME", 2, rolloff_FRAME},    {255, "teleportFRAME", 12, teleportFRAME},
        {320, "maceFRAME", 17, maceFRAME},           {356, "wizzapFRAME", 1, wizzapFRAME},
        {357, "wizmagicFRAME", 4, wizmagicFRAME},
    };
    for (const KnownArray& k : known) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(frameLIST[k.id], k.first);
        EXPECT_EQ(ArrayName(k.first), k.name);
        EXPECT_EQ(k.first->FrameCount(), k.count);
        EXPECT_EQ(k.first->ArraySize(), k.count);
    }
    EXPECT_EQ(wizzapFRAME_ID, 356);

    // Every entry: a distinct array named as a frame global, its counts set,
    // 1309 frames in all.
    std::set<std::string> names;
    std::set<const Frame*> firsts;
    SInt32 frames = 0;
    for (SInt16 id = 0; id < curFrame; ++id) {
        const Frame* first = frameLIST[id];
        ASSERT_NE(first, nullptr) << id;
        const std::string name = ArrayName(first);
        EXPECT_TRUE(name.size() > 5 && name.compare(name.size() - 5, 5, "FRAME") == 0) << id << " " << name;
        names.insert(name);
        firsts.insert(first);
        EXPECT_EQ(first->ArraySize(), first->FrameCount()) << name;
        EXPECT_GE(first->FrameCount(), 1) << name;
        frames += first->FrameCount();
    }
    EXPECT_EQ(names.size(), 358u);
    EXPECT_EQ(firsts.size(), 358u);
    EXPECT_EQ(frames, 1309);
}

// Starting an action takes its frame array; -130 shows the standing frames
// and keeps its own number; an action with no array changes nothing.
TEST(FrameList, StartActionTakesTheArrayOfItsIdOnly)
{
    SetupFrames();
    SpriteClass sprite;
    StartAction(sprite, climbFRAME_ID);
    EXPECT_EQ(sprite.action, climbFRAME_ID);
    EXPECT_EQ(sprite.frame, climbFRAME);

    StartAction(sprite, kStandWithMaceAction);
    EXPECT_EQ(sprite.action, kStandWithMaceAction);
    EXPECT_EQ(sprite.prevAction, climbFRAME_ID);
    EXPECT_EQ(sprite.frame, standFRAME);

    for (SInt16 none : {SInt16(-1), SInt16(-131), SInt16(358), kFrameListSize, SInt16(32000)}) {
        StartAction(sprite, none);
        EXPECT_EQ(sprite.action, kStandWithMaceAction) << none;
        EXPECT_EQ(sprite.frame, standFRAME) << none;
    }
}

TEST(FrameList, SecondSetupRegistersTheSameIds)
{
    SetupFrames();
    SetupFrames();
    EXPECT_EQ(curFrame, 358);
    EXPECT_EQ(frameLIST[0], noactionFRAME);
    EXPECT_EQ(frameLIST[357], wizmagicFRAME);
    EXPECT_EQ(frameLIST[358], nullptr);
}

// 'layo' bytes: header, then per record its name, a dimensions flag with
// the first dimension, and its frame rect (no align points, hot rects or
// hot points).
struct LayoutRecord {
    std::string name;
    SInt8 size;  // 0: no dimensions
    Rect rect;
};

std::vector<UInt8> LayoutBytes(const std::vector<LayoutRecord>& records)
{
    std::vector<UInt8> b;
    auto put16 = [&b](int v) {
        b.push_back(UInt8(v >> 8));
        b.push_back(UInt8(v));
    };
    auto putName = [&b](const std::string& s) {
        b.push_back(UInt8(s.size()));
        for (size_t i = 0; i < 31; ++i) b.push_back(i < s.size() ? UInt8(s[i]) : 0);
    };
    b.push_back(1);
    putName("Test");
    put16(0);
    b.insert(b.end(), 7, 0);
    put16(int(records.size()));
    for (const LayoutRecord& r : records) {
        putName(r.name);
        b.push_back(r.size ? 1 : 0);
        if (r.size) b.insert(b.end(), {UInt8(r.size), 0, 0});
        put16(r.rect.top);
        put16(r.rect.left);
        put16(r.rect.bottom);
        put16(r.rect.right);
        b.insert(b.end(), 3, 0);
    }
    return b;
}

bool SameFrameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The layouts find their start array by the name registration stored, and
// run on into the arrays that follow it in the list.
TEST(FrameList, LayoutsFillTheArraysTheyName)
{
    SetupFrames();
    mac::ReporterReset();

    const std::vector<LayoutRecord> records = {
        {"wizzapFRAME", 1, {1, 2, 3, 4}},       {"wizmagicFRAME[0]", 4, {10, 20, 30, 40}},
        {"wizmagicFRAME[1]", 0, {11, 21, 31, 41}}, {"wizmagicFRAME[2]", 0, {12, 22, 32, 42}},
        {"wizmagicFRAME[3]", 0, {13, 23, 33, 43}},
    };
    const std::vector<UInt8> bytes = LayoutBytes(records);
    EXPECT_EQ(ReadLayout(bytes.data(), bytes.size(), "Test"_p, nullptr), mac::noErr);
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_TRUE(SameFrameRect(wizzapFRAME[0].frameRect, records[0].rect));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameFrameRect(wizmagicFRAME[i].frameRect, records[1 + i].rect)) << i;
    EXPECT_EQ(GetArrayFrame(wizmagicFRAME_ID, 3, 0, 0), &wizmagicFRAME[3]);

    // Blank frames again for the other tests, registered as before.
    wizzapFRAME[0] = Frame();
    for (Frame& f : wizmagicFRAME) f = Frame();
    SetupFrames();
}

}  // namespace

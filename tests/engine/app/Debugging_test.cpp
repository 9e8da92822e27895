#include "engine/app/Debugging.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/app/Dialogs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

// A 32-bit world of 100 x 10 pixels, current while it lives, painted grey.
class Gauge : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::GetGWorld(&savedPort, &savedDevice);
        Rect bounds{0, 0, 10, 100};
        ASSERT_EQ(mac::NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), mac::noErr);
        mac::SetGWorld(world, nullptr);
        const mac::RGBColor grey{0x8000, 0x8000, 0x8000};
        mac::RGBForeColor(&grey);
        mac::PaintRect(&bounds);
        usedColor = {65535, 0, 0};
        fragColor = {0, 0, 65535};
    }
    void TearDown() override
    {
        mac::SetGWorld(savedPort, savedDevice);
        mac::DisposeGWorld(world);
        usedColor = fragColor = {0, 0, 0};
    }

    // 'R' red, 'B' blue, 'W' white, 'K' black, '?' anything else.
    char At(SInt16 h, SInt16 v)
    {
        mac::RGBColor c;
        mac::GetCPixel(h, v, &c);
        if (c.red > 0xF000 && c.green > 0xF000 && c.blue > 0xF000) return 'W';
        if (c.red > 0xF000 && c.green < 0x1000 && c.blue < 0x1000) return 'R';
        if (c.blue > 0xF000 && c.red < 0x1000 && c.green < 0x1000) return 'B';
        if (c.red < 0x1000 && c.green < 0x1000 && c.blue < 0x1000) return 'K';
        return '?';
    }

    mac::GWorldPtr world = nullptr;
    mac::CGrafPtr savedPort = nullptr;
    mac::GDHandle savedDevice = nullptr;
};

TEST_F(Gauge, TheBarShowsUsedFragmentedAndLargestFreeParts)
{
    // 100 wide: free 40 of 100 -> used 60; largest block 10 of 40 -> 10 of
    // the 40 free pixels white, 30 in fragments.
    DrawMemoryBar(Rect{0, 0, 10, 100}, 1000, 400, 100);
    EXPECT_EQ(At(0, 0), 'K');  // the frame
    EXPECT_EQ(At(30, 5), 'R');
    EXPECT_EQ(At(59, 5), 'R');
    EXPECT_EQ(At(60, 5), 'B');
    EXPECT_EQ(At(89, 5), 'B');
    EXPECT_EQ(At(90, 5), 'W');
    EXPECT_EQ(At(98, 5), 'W');
    EXPECT_EQ(At(99, 5), 'K');
}

TEST_F(Gauge, EmptyOrInconsistentFiguresDrawNoShareInsteadOfDividingByZero)
{
    struct Case {
        SInt32 total, a, b;
        char at50;
    } cases[] = {
        {0, 0, 0, 'R'},        // no total: all used
        {1000, 0, 0, 'R'},     // nothing free
        {1000, 2000, 10, 'B'}, // more free than total: the whole bar is free, in fragments
        {1000, -5, 3, 'R'},
    };
    for (const Case& c : cases) {
        DrawMemoryBar(Rect{0, 0, 10, 100}, c.total, c.a, c.b);
        EXPECT_EQ(At(50, 5), c.at50) << c.total << " " << c.a << " " << c.b;
    }
}

TEST(DebugReports, NumbersStandInForTheTexts)
{
    mac::ReporterReset();
    AlertDialog("Count"_p, 42, "OK"_p);
    AlertDialog(-7, 1234567, "OK"_p);
    ASSERT_EQ(mac::ReporterCount(), 2);
    const mac::ReportRecord* first = mac::ReporterRecent(1);
    const mac::ReportRecord* second = mac::ReporterRecent(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->detail + 1), first->detail[0]), "42");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second->message + 1), second->message[0]), "-7");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second->detail + 1), second->detail[0]), "1234567");
    EXPECT_EQ(DebugDialog("x"_p, 5, 1), 1);
    EXPECT_EQ(DebugDialog(3, 5, 0), 0);
}

TEST(SoundCheckDeathTest, AnUnlockedSoundInUseStopsTheProgram)
{
    static SndCommand2 sound{};
    static MixerChannel voice;
    voice.sound = &sound;
    sound.useCount = 1;
    sound.sampleHandle = mac::NewHandle(16);
    std::memcpy(sound.name, "\x05" "Chime", 6);
    mac::HLock(sound.sampleHandle);
    s_channelLIST.AddItem(&voice);

    CheckSoundMemory();  // locked: fine
    sound.useCount = 0;
    mac::HUnlock(sound.sampleHandle);
    CheckSoundMemory();  // unlocked but not in use: fine

    sound.useCount = 1;
    EXPECT_EXIT(CheckSoundMemory(), ::testing::ExitedWithCode(1), "An active sound is unlocked!.*Chime");

    s_channelLIST.RemoveItem(&voice);
    voice.sound = nullptr;
    sound.useCount = 0;
    mac::DisposeHandle(sound.sampleHandle);
    sound.sampleHandle = nullptr;
}

}  // namespace

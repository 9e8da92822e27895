// The controller layer: the calls that do nothing without the helper, the
// flush and poll order, the device button merged into the mouse button, the
// needs released on a reset, the configuration and the download offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/core/Files.h"
#include "engine/app/InputDevices.h"
#include "platform/Events.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

#include <unistd.h>

namespace {

std::vector<std::string> calls;
SInt16 deviceDH = 0;
UInt8 deviceButton = 0;
UInt8 mouseOnDuringConfigure = 9;
SInt32 configureResult = 0;

class Controllers : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = APPL;
        calls.clear();
        deviceDH = 0;
        deviceButton = 0;
        configureResult = 0;
        mac::ReporterReset();
        mac::ResetEventsForTesting();
        ResetInputDevicesForTesting();
        APPL.SetName("Gloamhold 3"_p, "GH3"_p);
        APPL.processInputs = [] { calls.push_back("process"); };
        APPL.resetInputs = [] { calls.push_back("reset"); };
        APPL.anyISInput = [](SInt32 selector) -> UInt8 { return selector == 0 ? 1 : 0; };
        APPL.doInterruptInput = [](SInt16* dh, SInt16* dv, UInt8* button, UInt8* a, UInt8* b) {
            EXPECT_EQ(*dh, 0);
            EXPECT_EQ(*dv, 0);
            EXPECT_EQ(*button, 0);
            EXPECT_EQ(a, nullptr);
            EXPECT_EQ(b, nullptr);
            *dh = deviceDH;
            *button = deviceButton;
        };
        APPL.initInputNeeds = [] {
            calls.push_back("needs");
            APPL.inputNeeds = new SInt32[15]();
        };
        PadWElementList_Flush = [](mac::PadWElementListRef list) -> SInt32 {
            EXPECT_EQ(list, nullptr);
            calls.push_back("flush");
            return 0;
        };
        PadWConfigure = [](SInt32 flags) -> SInt32 {
            EXPECT_EQ(flags, 0);
            mouseOnDuringConfigure = inputMouseON;
            return configureResult;
        };
    }
    void TearDown() override
    {
        DisposeNeeds();
        ResetInputDevicesForTesting();
        mac::ResetEventsForTesting();
        APPL = saved;
    }

    ApplInfo saved;
};

TEST_F(Controllers, WithoutTheHelperNothingRuns)
{
    HandleInputs();
    FlushInputs();
    ISpReset();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(AnySprocketInput(0));
    EXPECT_EQ(InputSprocketsReady(), 0);
    deviceDH = 5;
    deviceButton = 1;
    EXPECT_FALSE(Button2()) << "only the mouse button counts";
    EXPECT_EQ(inputMouseMODE, 0);
}

TEST_F(Controllers, WhenReadyPollFlushAndQueryGoThroughTheHooks)
{
    ispREADY = 1;
    HandleInputs();
    FlushInputs();
    EXPECT_EQ(calls, (std::vector<std::string>{"process", "flush", "reset"}));
    EXPECT_TRUE(AnySprocketInput(0));
    EXPECT_FALSE(AnySprocketInput(3));
}

TEST_F(Controllers, TheDeviceButtonCountsOnceADeviceHasMovedThePointer)
{
    ispREADY = 1;
    EXPECT_FALSE(Button2());
    deviceButton = 1;
    EXPECT_FALSE(Button2()) << "the pointer was never moved by a device";
    EXPECT_FALSE(StillDown2());
    deviceDH = -3;
    EXPECT_TRUE(Button2());
    EXPECT_EQ(inputMouseMODE, 1);
    deviceDH = 0;
    EXPECT_TRUE(StillDown2()) << "from then on";
    deviceButton = 0;
    EXPECT_FALSE(Button2());

    mac::InjectMouseButton(1, true, 10, 10);
    mac::PumpEvents();
    EXPECT_TRUE(Button2()) << "the mouse button itself";
}

TEST_F(Controllers, AResetReleasesTheOldNeedsAndRegistersNewOnes)
{
    ispREADY = 1;
    APPL.InitInputNeeds();
    SInt32* first = APPL.inputNeeds;
    ASSERT_NE(first, nullptr);
    ISpReset();  // under the leak checker, the first array must not be lost
    EXPECT_EQ(calls, (std::vector<std::string>{"needs", "needs"}));
    EXPECT_NE(APPL.inputNeeds, nullptr);
    DisposeInputSprockets();
    EXPECT_EQ(APPL.inputNeeds, nullptr) << "released once, and forgotten";
    DisposeInputSprockets();
}

TEST_F(Controllers, TheConfigurationRunsWithTheMouseOffAndReportsAnError)
{
    ispREADY = 1;
    inputMouseON = 1;
    InputDevicesDialog(nullptr);
    EXPECT_EQ(mouseOnDuringConfigure, 0);
    EXPECT_EQ(inputMouseON, 1);
    EXPECT_EQ(mac::ReporterCount(), 0);

    configureResult = -27;
    InputDevicesDialog(nullptr);
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]),
              "An error occured trying to configure Input Sprockets.");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->detail + 1), r->detail[0]), "-27");
}

TEST_F(Controllers, WithoutTheHelperTheDownloadIsOffered)
{
    InputDevicesDialog(nullptr);  // "Later"
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    std::string message(reinterpret_cast<const char*>(r->message + 1), r->message[0]);
    EXPECT_EQ(message.rfind("Gloamhold 3 requires Padwright for input device support", 0), 0u) << message;
    EXPECT_EQ(urlDialogHIT, 0);

    // Following the link while no game window exists; no opener is on PATH
    // here, so nothing is started.
    filetest::TempFolder empty;
    filetest::ScopedEnv path("PATH", empty.path().c_str());
    mac::ReporterScript(kDialogCancel);
    InputDevicesDialog(nullptr);
    EXPECT_EQ(urlDialogHIT, 1);
}

TEST(SnipData, RemovesARangeInsideTheBlockAndRefusesOthers)
{
    struct Case {
        SInt32 at, length;
        OSErr result;
        const char* left;
    };
    const Case cases[] = {
        {2, 3, mac::noErr, "abfgh"}, {0, 8, mac::noErr, ""},         {8, 0, mac::noErr, "abcdefgh"},
        {7, 1, mac::noErr, "abcdefg"}, {7, 2, mac::paramErr, "abcdefgh"}, {-1, 1, mac::paramErr, "abcdefgh"},
        {3, -1, mac::paramErr, "abcdefgh"}, {9, 0, mac::paramErr, "abcdefgh"},
    };
    for (const Case& c : cases) {
        Handle h = mac::NewHandle(8);
        std::copy_n("abcdefgh", 8, *h);
        EXPECT_EQ(SnipData(h, c.at, c.length), c.result) << c.at << "," << c.length;
        EXPECT_EQ(std::string(*h, std::size_t(mac::GetHandleSize(h))), c.left) << c.at << "," << c.length;
        mac::DisposeHandle(h);
    }
    EXPECT_EQ(SnipData(nullptr, 0, 0), mac::paramErr);
}

}  // namespace

namespace {

// The older library's preference file in the preferences folder ($GH3_HOME),
// holding one 'MLIS' "Master List" resource with the given bytes.
class OlderPreferenceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = APPL;
        APPL.SetName("Gloamhold 3"_p, "GH3"_p);
        APPL.creator = mac::FourCC("GH3x");
        mac::ReporterReset();
    }
    void TearDown() override { APPL = saved; }

    void Write(const std::vector<UInt8>& bytes)
    {
        FileClass file;
        ASSERT_EQ(CreateFile(&file, "InputSprocket Preferences"_p, mac::FourCC("insp"), mac::FourCC("pref"), 0,
                             filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
        Handle h = mac::NewHandle(mac::Size(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), *h);
        mac::AddResource(h, mac::FourCC("MLIS"), 128, "Master List"_p);
        ASSERT_EQ(CloseFile(&file), mac::noErr);
    }
    static void Put32(std::vector<UInt8>& v, UInt32 x)
    {
        for (int s = 24; s >= 0; s -= 8) v.push_back(UInt8(x >> s));
    }
    static std::vector<UInt8> List(UInt32 version, UInt32 count, std::initializer_list<OSType> creators)
    {
        std::vector<UInt8> v;
        Put32(v, version);
        Put32(v, count);
        for (OSType c : creators) {
            Put32(v, c);
            Put32(v, 0);
        }
        return v;
    }

    filetest::TempFolder folder;
    filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    ApplInfo saved;
};

TEST_F(OlderPreferenceFile, AnEntryOfThisApplicationIsOfferedForResetAndNothingIsDeleted)
{
    Write(List(1, 2, {mac::FourCC("abcd"), mac::FourCC("GH3x")}));
    EXPECT_FALSE(DeleteMLISEntry(true));
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    std::string message(reinterpret_cast<const char*>(r->message + 1), r->message[0]);
    EXPECT_EQ(message.rfind("Are you sure you want to reset Gloamhold 3's Input Sprockets preferences?", 0), 0u)
        << message;
    EXPECT_TRUE(filetest::PosixExists(folder / "InputSprocket Preferences"));
}

TEST_F(OlderPreferenceFile, ACountBeyondTheResourceOrAShortResourceReadsOnlyWhatIsThere)
{
    Write(List(1, 100000, {mac::FourCC("abcd")}));  // the one entry there is not ours
    EXPECT_FALSE(DeleteMLISEntry(true));
    EXPECT_EQ(mac::ReporterCount(), 0);

    ::unlink((folder / "InputSprocket Preferences").c_str());
    Write({0, 0, 0, 1, 0});
    EXPECT_FALSE(DeleteMLISEntry(true));
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(OlderPreferenceFile, AMissingFileIsReportedOnlyWhenAsked)
{
    EXPECT_FALSE(DeleteMLISEntry(false));
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_FALSE(DeleteMLISEntry(true));
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]),
              "Error:  The file \"InputSprocket Preferences\" could not be found.");
}

TEST_F(OlderPreferenceFile, ALaterVersionIsFatalWhenVerbose)
{
    Write(List(2, 1, {mac::FourCC("GH3x")}));
    EXPECT_FALSE(DeleteMLISEntry(false));
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EXIT(DeleteMLISEntry(true), ::testing::ExitedWithCode(1),
                "This feature only supports version 1.0 of the 'MLIS' resource.");
}

}  // namespace

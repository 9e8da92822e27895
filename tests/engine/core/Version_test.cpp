// Version records, their text forms and the system queries.
#include "engine/core/Version.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/core/ResourceData.h"
#include "tests/engine/ResourceFileFixture.h"
#include "platform/OSUtils.h"
#include "platform/QuickDraw.h"

namespace {

using filetest::Text;

std::string VersionText(NumVersion v, bool longForm)
{
    Str255 text;
    GetVersionString(v, text, longForm);
    return Text(text);
}

bool SameVersion(const NumVersion& a, const NumVersion& b)
{
    return a.majorRev == b.majorRev && a.minorAndBugRev == b.minorAndBugRev && a.stage == b.stage &&
           a.nonRelRev == b.nonRelRev;
}

TEST(Version, TheProgramIsVersionOnePointTwoFinal)
{
    NumVersion v{9, 9, 9, 9};
    Str255 text;
    GetApplicationVersion(&v, text, 0);
    EXPECT_TRUE(SameVersion(v, NumVersion{1, 0x20, finalStage, 0}));
    EXPECT_EQ(Text(text), "1.2");
    GetApplicationVersion(nullptr, text, 1);
    EXPECT_EQ(Text(text), "1.2");
}

TEST(Version, StringsShowTheFixNumberAndTheStageOfPreReleases)
{
    const struct {
        NumVersion v;
        const char* shortForm;
        const char* longForm;
    } cases[] = {
        {{1, 0x21, betaStage, 3}, "1.2.1b3", "1.2.1 - Beta 3"},
        {{10, 0x40, finalStage, 0}, "10.4", "10.4"},
        {{10, 0x40, developStage, 0}, "10.4", "10.4"},  // a release: no stage shown
        {{2, 0x05, developStage, 12}, "2.0.5d12", "2.0.5 - Developer 12"},
        {{2, 0x10, alphaStage, 1}, "2.1a1", "2.1 - Alpha 1"},
        {{2, 0x10, finalStage, 2}, "2.1fc2", "2.1 - Final Candidate 2"},
        {{255, 0xFF, 0x33, 255}, "255.15.15255", "255.15.15 - 255"},  // an unknown stage has no name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionText(c.v, false), c.shortForm);
        EXPECT_EQ(VersionText(c.v, true), c.longForm);
    }
    GetVersionString(cases[0].v, nullptr, 1);  // nothing to write into
}

TEST(Version, CompareLooksAtMajorMinorAndFixOnly)
{
    const struct {
        NumVersion a, b;
        short expected;
    } cases[] = {
        {VersionValue(1, 2, 0), VersionValue(1, 10, 0), -1},
        {VersionValue(1, 10, 0), VersionValue(1, 2, 0), 1},
        {VersionValue(2, 0, 0), VersionValue(1, 15, 15), 1},
        {VersionValue(1, 2, 3), VersionValue(1, 2, 4), -1},
        {{1, 0x23, alphaStage, 5}, {1, 0x23, finalStage, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CompareVersion(&c.a, &c.b), c.expected);
    EXPECT_TRUE(SameVersion(VersionValue(1, 10, 3), NumVersion{1, 0xA3, finalStage, 0}));
}

TEST(Version, ParsesSingleDigitVersionStrings)
{
    EXPECT_TRUE(SameVersion(VersionOfString("1.2"_p), NumVersion{1, 0x20, finalStage, 0}));
    EXPECT_TRUE(SameVersion(VersionOfString("7"_p), NumVersion{7, 0, finalStage, 0}));
    EXPECT_TRUE(SameVersion(VersionOfString("3.4.5"_p), NumVersion{3, 0x45, finalStage, 0}));
}

TEST(Version, MalformedVersionStringsAreFatal)
{
    for (const unsigned char* s : {"1.2.3.4"_p, "1-2"_p, "1.a"_p, ""_p, "12"_p, "1.2."_p}) {
        EXPECT_EXIT(VersionOfString(s), ::testing::ExitedWithCode(1),
                    "Version string must be in the format \"X\" or \"X.X\" or \"X.X.X\"");
    }
    EXPECT_EXIT(VersionOfString(nullptr), ::testing::ExitedWithCode(1), "Version string must be in the format");
}

// --- 'vers' resources ----------------------------------------------------------

class VersionResourceTest : public enginefiletest::ResourceFileTest {};

TEST_F(VersionResourceTest, LoadVersionDataReadsTheRecordAndTheLongString)
{
    enginefiletest::Bytes vers = {1, 0x21, betaStage, 3, 0, 0};
    const std::string shortText = "1.2.1b3";
    const std::string longText = "1.2.1b3, made for the tests";
    vers.push_back(UInt8(shortText.size()));
    vers.insert(vers.end(), shortText.begin(), shortText.end());
    vers.push_back(UInt8(longText.size()));
    vers.insert(vers.end(), longText.begin(), longText.end());
    AddRaw(mac::FourCC("vers"), 1, "", vers);

    NumVersion v{};
    Str255 text;
    ASSERT_EQ(LoadVersionData(&v, 1, text), 0);
    EXPECT_TRUE(SameVersion(v, NumVersion{1, 0x21, betaStage, 3}));
    EXPECT_EQ(Text(text), longText);
    EXPECT_EQ(LoadVersionData(nullptr, 1, text), 0);

    // A record whose strings run past its end changes nothing.
    enginefiletest::Bytes cut(vers.begin(), vers.end() - 1);
    AddRaw(mac::FourCC("vers"), 2, "", cut);
    AddRaw(mac::FourCC("vers"), 3, "", {2, 0, 0x80, 0});
    for (SInt16 id : {2, 3}) {
        NumVersion untouched{9, 9, 9, 9};
        Str255 kept = {1, 'k'};
        EXPECT_EQ(LoadVersionData(&untouched, id, kept), mac::eofErr) << id;
        EXPECT_TRUE(SameVersion(untouched, NumVersion{9, 9, 9, 9}));
        EXPECT_EQ(Text(kept), "k");
    }

    dataPARAMS.reportErrors = 0;
    EXPECT_EQ(LoadVersionData(&v, 99, text), mac::resNotFound);
}

// --- system queries ------------------------------------------------------------

class SystemVersionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        mac::DeleteGestaltValue(mac::FourCC("sysv"));
        osxModeInited = 0;
    }
};

TEST_F(SystemVersionTest, OSXModeIsTenOrLaterAndIsAskedOnce)
{
    mac::SetGestaltValue(mac::FourCC("sysv"), 0x0922);
    osxModeInited = 0;
    EXPECT_FALSE(OSXMode());
    mac::SetGestaltValue(mac::FourCC("sysv"), 0x1049);
    EXPECT_FALSE(OSXMode());  // cached
    osxModeInited = 0;
    EXPECT_TRUE(OSXMode());
    mac::SetGestaltValue(mac::FourCC("sysv"), 0x0A00);
    osxModeInited = 0;
    EXPECT_TRUE(OSXMode());
    mac::SetGestaltValue(mac::FourCC("sysv"), 0x09FF);
    osxModeInited = 0;
    EXPECT_FALSE(OSXMode());
}

TEST_F(SystemVersionTest, SystemVersionSplitsTheGestaltAnswer)
{
    mac::SetGestaltValue(mac::FourCC("sysv"), 0x1049);
    NumVersion v = SystemVersion();
    EXPECT_EQ(v.majorRev, 0x10);
    EXPECT_EQ(v.minorAndBugRev, 0x49);
}

TEST(SystemQueries, MonitorModeReadsTheDevicesPixmap)
{
    mac::PixMap pixmap{};
    pixmap.pixelSize = 16;
    mac::PixMap* pixmapMaster = &pixmap;
    mac::GDevice device{&pixmapMaster, Rect{0, 0, 480, 640}};
    mac::GDevice* deviceMaster = &device;
    short depth = 0;
    unsigned char color = 0;
    EXPECT_EQ(GetMonitorMode(&deviceMaster, &depth, &color), 16);
    EXPECT_EQ(depth, 16);
    EXPECT_EQ(color, 1);
    EXPECT_EQ(SetMonitorMode(&deviceMaster, 16, 1), mac::noErr);
    EXPECT_EQ(SetMonitorMode(&deviceMaster, 8, 1), mac::paramErr);
    // The main device, whatever it shows.
    EXPECT_EQ(GetMonitorMode(nullptr, &depth, nullptr), depth);
}

TEST(SystemQueries, CheckMainDateReadsTheClock)
{
    mac::DateTimeRec when{2024, 2, 29, 13, 45, 30, 0};
    UInt32 seconds = 0;
    mac::DateToSeconds(&when, &seconds);
    mac::SetDateTimeForTesting(&seconds);
    CheckMainDate();
    mac::SetDateTimeForTesting(nullptr);
    EXPECT_EQ(mainDATE.year, 2024);
    EXPECT_EQ(mainDATE.month, 2);
    EXPECT_EQ(mainDATE.day, 29);
    EXPECT_EQ(mainDATE.hour, 13);
    EXPECT_EQ(mainDATE.minute, 45);
    EXPECT_EQ(mainDATE.second, 30);
    EXPECT_EQ(mainDATE.dayOfWeek, 5);  // a Thursday
}

TEST(SystemQueries, NoProcessRunsTranslated)
{
    EXPECT_EQ(is_pid_native(0), 1);
    EXPECT_EQ(is_pid_native(12345), 1);
    InRosetta_rosetta = -1;
    EXPECT_FALSE(InRosetta());
    EXPECT_EQ(InRosetta_rosetta, 0);
}

TEST(SystemQueries, SystemSettingsAreReadByDottedName)
{
    char text[64] = {};
    std::size_t size = sizeof text;
    if (sysctlbyname_with_pid("kernel.ostype", 0, text, &size, nullptr, 0) == 0) {
        EXPECT_EQ(std::string(text, size).substr(0, 5), "Linux");
    }
    int number = 0;
    std::size_t numberSize = sizeof number;
    if (sysctlbyname_with_pid("kernel.pid_max", 0, &number, &numberSize, nullptr, 0) == 0) {
        EXPECT_GT(number, 0);
    }

    // Names that are not plain dotted words are never looked up; nothing is written.
    for (const char* bad : {"", "kernel..ostype", ".kernel", "kernel.", "../../etc/passwd", "kernel/ostype"}) {
        errno = 0;
        EXPECT_EQ(sysctlbyname_with_pid(bad, 0, text, &size, nullptr, 0), -1) << bad;
    }
    int value = 1;
    errno = 0;
    EXPECT_EQ(sysctlbyname_with_pid("kernel.ostype", 0, nullptr, nullptr, &value, sizeof value), -1);
    EXPECT_EQ(errno, EPERM);
}

TEST(SystemQueries, NoApplicationIsFoundBySignature)
{
    FSSpec spec{};
    EXPECT_EQ(FindRunningAppBySignature(mac::FourCC("APPL"), mac::FourCC("ttxt"), nullptr, &spec), procNotFound);
}

}  // namespace

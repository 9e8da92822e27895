// Launching: a web address reaches the opener as one argument, never through
// a shell; addresses that would be read as options or files are refused; the
// link dialog opens its link only when followed; the services without a
// counterpart answer with their error codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Dialogs.h"
#include "engine/app/Launch.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Reporter.h"

namespace {

using filetest::PosixExists;
using filetest::ReadPosix;
using filetest::ScopedEnv;
using filetest::WritePosix;

// A fake opener first on PATH that writes its arguments, each followed by a
// NUL byte, to $GH3_OPENER_RECORD (through a temporary name, so that a reader
// sees the whole record or none).
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        ASSERT_EQ(mkdir((folder / "bin").c_str(), 0755), 0);
        const std::string script = folder / "bin/xdg-open";
        WritePosix(script,
                   "#!/bin/sh\n"
                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$GH3_OPENER_RECORD.part\"\n"
                   "mv \"$GH3_OPENER_RECORD.part\" \"$GH3_OPENER_RECORD\"\n");
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    }

    // The arguments the opener was given, once it has written them (waiting
    // up to ten seconds), or none.
    std::vector<std::string> Recorded() const
    {
        for (int i = 0; i < 1000 && !PosixExists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> args;
        auto bytes = ReadPosix(record);
        std::string current;
        for (unsigned char b : bytes) {
            if (b == 0) {
                args.push_back(current);
                current.clear();
            } else {
                current.push_back(char(b));
            }
        }
        return args;
    }

    filetest::TempFolder folder;
    std::string record = folder / "argv";
    ScopedEnv path{"PATH", (folder / "bin:/usr/bin:/bin").c_str()};
    ScopedEnv recordEnv{"GH3_OPENER_RECORD", record.c_str()};
};

TEST_F(FakeOpener, TheAddressIsOneArgumentAndNoShellReadsIt)
{
    const std::string marker = folder / "pwned";
    const std::string url = "https://example.org/a?q=\"x\";touch " + marker + ";'b' $(touch " + marker + ") `id` &|";
    EXPECT_EQ(LaunchURL(url.c_str(), nullptr), mac::noErr);
    EXPECT_EQ(Recorded(), std::vector<std::string>{url});
    EXPECT_FALSE(PosixExists(marker));
}

TEST_F(FakeOpener, TheBrowserNameChangesNothing)
{
    EXPECT_EQ(LaunchURL("mailto:someone@example.org", "Safari"_p), mac::noErr);
    EXPECT_EQ(Recorded(), std::vector<std::string>{"mailto:someone@example.org"});
}

TEST_F(FakeOpener, AddressesThatAreNotPlainAddressesAreRefused)
{
    const char* refused[] = {"--help", "-x:y", "plain words", "/etc/passwd", "1http://x", ":nothing",
                             "http://a\nb", "http://a\tb", "", "http\x7f://x"};
    for (const char* url : refused) EXPECT_EQ(LaunchURL(url, nullptr), mac::paramErr) << url;
    EXPECT_EQ(LaunchURL(nullptr, nullptr), mac::paramErr);
    EXPECT_EQ(LaunchURL(std::string(5000, 'a').insert(0, "http:").c_str(), nullptr), mac::paramErr);
    EXPECT_FALSE(PosixExists(record)) << "the opener never ran";
}

TEST_F(FakeOpener, WithoutAnOpenerTheAnswerIsNotFound)
{
    ScopedEnv empty("PATH", (folder / "nowhere").c_str());
    EXPECT_EQ(LaunchURL("https://example.org/", nullptr), mac::fnfErr);
}

TEST_F(FakeOpener, TheLinkDialogOpensTheLinkOnlyWhenFollowed)
{
    EXPECT_EQ(LaunchURLDialog("Get it here:"_p, "https://example.org/get"_p, "Later"_p, 2018), kDialogOK);
    mac::ReporterScript(kDialogCancel);  // the link
    EXPECT_EQ(LaunchURLDialog("Get it here:"_p, "https://example.org/get"_p, "Later"_p, 2018), kDialogCancel);
    EXPECT_EQ(Recorded(), std::vector<std::string>{"https://example.org/get"});
}

TEST(Launch, ServicesWithoutACounterpartAnswerWithErrors)
{
    int sentinel = 0;
    CFBundleRef bundle = reinterpret_cast<CFBundleRef>(&sentinel);
    EXPECT_EQ(LoadFrameworkBundle(nullptr, &bundle), -4960);
    EXPECT_EQ(bundle, nullptr);

    FSSpec spec{};
    ProcessSerialNumber psn{};
    EXPECT_EQ(FindApplicationByCreator(mac::FourCC("ttxt"), &spec), -5012);
    EXPECT_EQ(LaunchApplicationByCreator(mac::FourCC("ttxt"), mac::FourCC("APPL")), -5012);
    EXPECT_EQ(LaunchControlPanelByCreator(mac::FourCC("ctrl")), mac::fnfErr);
    EXPECT_EQ(LaunchPreferencePane("com.example.pane"_p), mac::fnfErr);
    EXPECT_EQ(GetProcessSerialNumber(mac::FourCC("ttxt"), &psn), -600);
    EXPECT_EQ(QuitApplicationByCreator(mac::FourCC("ttxt")), -600);
    EXPECT_FALSE(InitAppleScript());
    EXPECT_EQ(RunAppleScript("beep"), kNoAppleScriptErr);
    EXPECT_EQ(LowRunAppleScript("beep", 4, nullptr), kNoAppleScriptErr);
    EXPECT_EQ(ExecuteAppleScriptEvent("beep", 4, nullptr, nullptr), mac::paramErr);
    EXPECT_EQ(MakeOpenURLEvent("https://x", nullptr, mac::FourCC("MOS!"), nullptr, true), kAppleEventNotHandledErr);
    unsigned char name[256] = {0};
    OSType creator = 0;
    EXPECT_EQ(GetProtocolHelperApp("http"_p, name, &creator), kNoInternetConfigErr);
    EXPECT_EQ(SetProtocolHelperApp("http"_p, nullptr, 0), kNoInternetConfigErr);
    EXPECT_EQ(RemoveProtocolHelper("http"_p), kNoInternetConfigErr);
    EXPECT_EQ(creator, 0u);
    EXPECT_FALSE(InitBSD());
    EXPECT_EQ(bsdLoaded, 1);
}

TEST(Launch, AnApplicationFileIsStartedDirectly)
{
    filetest::TempFolder folder;
    const std::string marker = folder / "ran";
    WritePosix(folder / "Tool", "#!/bin/sh\ntouch '" + marker + "'\n");
    FileClass app;
    app.spec = filetest::SpecIn(folder.path(), "Tool");
    EXPECT_EQ(LaunchApp(&app, nullptr), mac::fnfErr) << "not executable yet";
    ASSERT_EQ(chmod((folder / "Tool").c_str(), 0755), 0);
    ProcessSerialNumber psn{};
    EXPECT_EQ(LaunchApp(&app, &psn), mac::noErr);
    EXPECT_NE(psn.lowLongOfPSN, 0u);
    for (int i = 0; i < 1000 && !PosixExists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(PosixExists(marker));
    EXPECT_EQ(LaunchLocalApp(nullptr, false), mac::paramErr);
}

}  // namespace

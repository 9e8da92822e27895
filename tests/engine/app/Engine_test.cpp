#include "engine/app/Engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/app/Dialogs.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

TEST(Allocation, NewGoesThroughTheMemoryManagerCleared)
{
    long live = mac::LiveBlockCount();
    auto* block = new unsigned char[4096];
    EXPECT_EQ(mac::LiveBlockCount(), live + 1);
    EXPECT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(block)), 4096);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0);
    std::memset(block, 0xAB, 4096);
    delete[] block;
    EXPECT_EQ(mac::LiveBlockCount(), live);

    struct Plain {
        int a[64];
    };
    auto* p = new Plain;  // default-initialised, still zero
    for (int v : p->a) EXPECT_EQ(v, 0);
    delete p;

    int* nothing = nullptr;
    delete nothing;  // a null pointer is not reported
    EXPECT_EQ(mac::MemError(), mac::noErr);
}

TEST(AllocationDeathTest, ExhaustedMemoryIsFatalWithTheMessage)
{
    EXPECT_EXIT(
        {
            std::size_t huge = std::size_t(1) << 40;
            auto* p = new char[huge];
            p[0] = 1;
        },
        ::testing::ExitedWithCode(1),
        "Error:  Sorry, a memory error has occured.  Please increase the application's \"Preferred size\" "
        "requirements, and try again. \\(operator new\\[\\]\\)");
}

TEST(AllocationDeathTest, ReleasingAForeignBlockIsFatal)
{
    EXPECT_EXIT(
        {
            alignas(16) static char fake[64];
            char* volatile stray = fake + 32;  // hidden from the compiler's own check
            operator delete(stray);
        },
        ::testing::ExitedWithCode(1), "DisposePtr\\(\\):  Couldn't dispose the pointer!  File:  HV_Engine");
}

class Reporting : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
    }
    void TearDown() override
    {
        mac::ReporterSetEcho(true);
        ParamText_(nullptr, nullptr, nullptr, nullptr);
    }
    static std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
};

TEST_F(Reporting, ErrorDialogShowsMessageAndFunction)
{
    ErrorDialog("The sprite is nil!"_p, "DropWeapon()"_p, 7, 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    EXPECT_EQ(r->kind, mac::ReportKind::kError);
    EXPECT_EQ(Text(r->message), "Error:  The sprite is nil!");
    EXPECT_EQ(Text(r->detail), "DropWeapon()");

    ErrorDialog("SetControlText() failed."_p, short(-50), 0, 0);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "-50");
}

TEST_F(Reporting, ParametersAreSubstitutedInEveryText)
{
    ParamText_("abc"_p, ""_p, "x"_p, nullptr);
    AlertDialog("[^0][^1][^2][^3]^"_p, "detail ^2"_p, "OK"_p);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "[abc][][x][]^");
    EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "detail x");

    // A substitution never grows a text past 255 characters.
    Str255 big;
    big[0] = 255;
    std::memset(big + 1, 'z', 255);
    ParamText_(big, big, big, big);
    AlertDialog("^0^1"_p, ""_p, "OK"_p);
    EXPECT_EQ(mac::ReporterRecent(0)->message[0], 255);
}

TEST_F(Reporting, ConfirmAnswersFromTheScript)
{
    EXPECT_EQ(ConfirmDialog("Quit?"_p, 0), kDialogOK);
    mac::ReporterScript(kDialogCancel);
    mac::ReporterScript(kDialogDont);
    EXPECT_EQ(ConfirmDialog("Quit?"_p, 1), kDialogCancel);
    EXPECT_EQ(ConfirmDialog("Quit?"_p, 1), kDialogDont);
    EXPECT_EQ(ConfirmDialog("Quit?"_p, 1), kDialogOK);
}

TEST(ReportingDeathTest, FatalErrorEndsTheProgramOnceAndLaterErrorsAreSwallowed)
{
    EXPECT_EXIT(
        {
            ErrorDialog("first"_p, "A()"_p, 0, 1);
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(1), "Error:  first \\(A\\(\\)\\)");

    // While shutting down (errorShutdown set), further errors show nothing.
    EXPECT_EXIT(
        {
            mac::ReporterReset();
            errorShutdown = 1;
            ErrorDialog("second"_p, ""_p, 0, 1);
            std::exit(mac::ReporterCount() == 0 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace

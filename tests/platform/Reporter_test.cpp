// The headless reporter's echo on the standard error.
#include "platform/Reporter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Reporter, EchoesTheTextOfEachReportAndNothingForAReportWithNone)
{
    struct Case {
        mac::ReportKind kind;
        const unsigned char* message;
        const unsigned char* detail;
        std::string echoed;
    } cases[] = {
        {mac::ReportKind::kAlert, (const unsigned char*)"\x05Hello", (const unsigned char*)"\x00", "[alert] Hello\n"},
        {mac::ReportKind::kError,
         (const unsigned char*)"\x03"
                               "Bad",
         (const unsigned char*)"\x04why?", "[error] Bad (why?)\n"},
        {mac::ReportKind::kAlert, (const unsigned char*)"\x00", (const unsigned char*)"\x00", ""},
    };
    mac::ReporterSetEcho(true);
    for (const Case& c : cases) {
        mac::ReporterReset();
        testing::internal::CaptureStderr();
        EXPECT_EQ(mac::Report(c.kind, c.message, c.detail, 7), 7u);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.echoed);
        EXPECT_EQ(mac::ReporterCount(), 1);  // kept in the history all the same
    }
    mac::ReporterReset();
}

}  // namespace

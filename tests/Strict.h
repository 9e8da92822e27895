// A test that cannot run for want of something outside the tree (a tool, a
// display, the built data) skips on a developer's machine, which may lack
// the tool, and fails under GH3_STRICT=1, as CI sets it: there a skip would
// count as a pass and hide that the test never ran.
//
//   if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
//
// The message is streamed as GTEST_SKIP's is. GH3_MISSING returns from the
// function it is used in, so it works in a test's body and in a fixture's
// SetUp (a fatal failure there keeps the body from running, as a skip does).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace gh3test {

// GH3_STRICT set to anything but "" or "0".
inline bool Strict()
{
    const char* value = std::getenv("GH3_STRICT");
    return value && value[0] && std::strcmp(value, "0") != 0;
}

inline ::testing::TestPartResult::Type MissingResult()
{
    return Strict() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

inline const char* MissingPrefix()
{
    return Strict() ? "GH3_STRICT is set and this test cannot run: " : "";
}

}  // namespace gh3test

// The prefix is streamed ahead of the caller's message, so that both stand on
// one line of the report.
#define GH3_MISSING()                                                                              \
    return ::testing::internal::AssertHelper(::gh3test::MissingResult(), __FILE__, __LINE__, "") = \
               ::testing::Message() << ::gh3test::MissingPrefix()

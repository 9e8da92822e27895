// The intros' own decisions that need no window: a studio movie missing from
// the music folder skips the intro quietly.
#include "game/frontend/Intros.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "platform/MovieSound.h"
#include "platform/Reporter.h"
#include "platform/Windows.h"
#include "tests/platform/FileTestSupport.h"

namespace {

class IntrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedMusic, musicFoldURL, sizeof savedMusic);
        savedBuild = buildPMAP;
        savedHeadless = mac::HeadlessVideo();
        const Rect r{0, 0, 480, 640};
        ASSERT_EQ(CreatePixMap(16, &build, &r, 0, 0, 1), 0);
        buildPMAP = build;
        mac::ReporterReset();
    }
    void TearDown() override
    {
        mac::SetHeadlessVideo(savedHeadless);
        buildPMAP = savedBuild;
        DestroyPixMap(&build);
        std::memcpy(musicFoldURL, savedMusic, sizeof savedMusic);
        mac::ReporterReset();
    }
    char savedMusic[sizeof musicFoldURL]{};
    mac::PixMapHandle savedBuild = nullptr, build = nullptr;
    bool savedHeadless = true;
};

// Shown in a window, with a music folder that lacks the movie: no alert, no
// end of the program, nothing loaded; the start-up goes on.
TEST_F(IntrosTest, AMissingStudioMovieSkipsTheIntroWithoutAnAlert)
{
    filetest::TempFolder music;
    ASSERT_LT(music.path().size(), sizeof musicFoldURL);
    std::strcpy(musicFoldURL, music.path().c_str());
    mac::SetHeadlessVideo(false);
    LumbrelMovie();
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_FALSE(mac::MovieDecoderLoaded());
}

}  // namespace

// The intros' own decisions that need no window: a studio movie missing from
// the music folder skips the intro quietly, and the title played without a
// key runs through its pictures to its fade and ends by itself.
#include "game/frontend/Intros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "game/shell/DataFiles.h"
#include "platform/Events.h"
#include "platform/MovieSound.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "platform/Windows.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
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

// A hand-driven clock that notes, at each of the title's frame waits, what
// the frame showed; past kLimit frames it presses a key, so that a title
// that would never end by itself ends (and shows as skipped). A title still
// running kBound frames on (its fade never ending) is stopped by throwing
// NeverEnded out of its wait.
class TitleFrames : public mac::ManualClock {
public:
    struct Frame {
        double clock;
        SInt16 stage;
        GLFader fader;
        SInt16 bright;
    };
    void SleepUntil(UInt64 t) override
    {
        frames.push_back(Frame{titleSTATE.clock, titleSTATE.stage, glFADER, Brightness_GL()});
        if (frames.size() == kLimit) {
            mac::EventRecord e{};
            e.what = mac::keyDown;
            e.message = 0x2420;  // space
            mac::PostEventRecord(e);
        }
        if (frames.size() >= kBound) throw NeverEnded{};
        ManualClock::SleepUntil(t);
    }
    struct NeverEnded {};
    static constexpr size_t kLimit = 2000, kBound = kLimit + 200;
    std::vector<Frame> frames;
};

// The title without music and without a key: the sky alone until 1.5 s,
// the castle rising until 4 s, the name in a white flash that clears within
// the next second, from 9 s the fade to black; then it ends by itself, not
// skipped, the veil reset and the build pixmap black. Two ticks a frame.
TEST_F(IntrosTest, TheTitleWithoutAKeyRunsItsPicturesToTheFadeAndEnds)
{
    const std::string graphics = std::string(GH3_DATA_FOLDER) + "/GH3 Graphics";
    if (!filetest::PosixExists(graphics)) GH3_MISSING() << "the game's data has not been built (target gh3_data)";
    const FileClass savedGrafx = grafxFILE;
    ASSERT_TRUE(OpenBuiltFile(grafxFILE, graphics));
    const GLFader savedFader = glFADER;
    const SInt16 savedBright = Brightness_GL();
    const Rect savedMain = mainRECT;
    mainRECT = Rect{0, 0, 480, 640};
    musicFoldURL[0] = 0;  // no music: the frames are timed by the ticks
    mac::ResetEventsForTesting();
    TitleFrames clock;
    mac::SetClock(&clock);
    bool ended = true;
    try {
        TitleScreen();
    } catch (const TitleFrames::NeverEnded&) {
        ended = false;
    }
    // Everything put back before the checks, which may end the test.
    mac::SetClock(nullptr);
    CloseFile(&grafxFILE);
    grafxFILE = savedGrafx;
    mainRECT = savedMain;
    const GLFader fader = glFADER;
    mac::ResetEventsForTesting();
    glFADER = savedFader;
    MinBright_GL();
    Brighter_GL(UInt8(savedBright));

    ASSERT_TRUE(ended) << "the title's fade never ended: stopped after " << clock.frames.size() << " frames";
    EXPECT_FALSE(titleSTATE.skipped);
    ASSERT_LT(clock.frames.size(), TitleFrames::kLimit) << "the title never ended by itself";
    EXPECT_EQ(titleSTATE.stage, 3);
    EXPECT_GE(titleSTATE.clock, kTitleFadeTime);
    EXPECT_LT(titleSTATE.clock, kTitleFadeTime + 1.0) << "the fade takes well under a second";
    EXPECT_EQ(size_t(titleSTATE.frames), clock.frames.size());
    SInt16 stage = 0;
    bool flashed = false;
    for (const TitleFrames::Frame& f : clock.frames) {
        SCOPED_TRACE(testing::Message() << "at " << f.clock << " s");
        const SInt16 wanted = SInt16(f.clock < kTitleCastleTime ? 0
                                     : f.clock < kTitleNameTime ? 1
                                     : f.clock < kTitleFadeTime ? 2
                                                                : 3);
        ASSERT_EQ(f.stage, wanted);
        ASSERT_GE(f.stage, stage) << "the stages come in order";
        stage = f.stage;
        const bool white = f.fader.red == 255 && f.fader.green == 255 && f.fader.blue == 255;
        if (f.stage == 2 && f.clock < kTitleNameTime + 0.5) {
            EXPECT_TRUE(white) << "the name's flash";
        }
        flashed = flashed || white;
        if (f.clock >= kTitleNameTime + 1.0) {
            EXPECT_FALSE(white) << "the flash has cleared";
        }
        if (f.stage == 3) {
            EXPECT_LT(f.bright, 255) << "fading";
        }
    }
    EXPECT_TRUE(flashed);
    EXPECT_LT(clock.frames.back().bright, 1) << "faded out to black";
    // The veil reset, as the rest of the program expects it.
    EXPECT_EQ(fader.red, 0);
    EXPECT_EQ(fader.green, 0);
    EXPECT_EQ(fader.blue, 0);
    EXPECT_EQ(fader.alpha, 0);
    const mac::PixMap& p = **buildPMAP;
    bool black = true;
    for (int v = 0; v < 480 && black; ++v)
        for (int h = 0; h < 640 && black; ++h)
            black = reinterpret_cast<const UInt16*>(p.baseAddr + v * (p.rowBytes & 0x3FFF))[h] == 0;
    EXPECT_TRUE(black) << "black at the end";
}

}  // namespace

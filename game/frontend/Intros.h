// The intros played at start-up: the studio's logo movie and the title.
#pragma once

#include "platform/MacTypes.h"

// The studio's logo movie, in the music folder. The data builder writes it;
// the game plays it fitted into the 640 x 480 screen.
constexpr const char* kStudioMovieName = "Lumbrel Logo.mov";
constexpr int kStudioMovieWidth = 320;
constexpr int kStudioMovieHeight = 240;
constexpr int kStudioMovieRate = 15;    // frames a second
constexpr int kStudioMovieFrames = 60;  // 4 s
constexpr int kStudioMovieSoundRate = 22050;

// The title sequence's pictures in "GH3 Graphics" (the data builder paints
// them): the sky filling the screen, two strips of clouds on the key colour
// that wrap (the screen's width), the castle on the key colour standing
// on the screen's bottom edge, and the name on the key colour.
constexpr const char* kTitleSkyPict = "Title Sky";
constexpr const char* kTitleFarCloudsPict = "Title Clouds Far";
constexpr const char* kTitleNearCloudsPict = "Title Clouds Near";
constexpr const char* kTitleCastlePict = "Title Castle";
constexpr const char* kTitleNamePict = "Title Name";
constexpr int kTitleCloudsWidth = 640;
constexpr int kTitleFarCloudsHeight = 120;
constexpr int kTitleNearCloudsHeight = 140;
constexpr int kTitleCastleWidth = 640;
constexpr int kTitleCastleHeight = 260;
constexpr int kTitleNameWidth = 512;
constexpr int kTitleNameHeight = 96;

// The title's music and the times, in seconds of it played, at which the
// pictures change: the castle rises, the name comes in a white flash, the
// whole fades out.
constexpr const char* kTitleMusicName = "Title.ogg";
constexpr double kTitleCastleTime = 1.5;
constexpr double kTitleNameTime = 4.0;
constexpr double kTitleFadeTime = 9.0;

// What the title sequence showed last (for tests and diagnostics).
struct TitleState {
    SInt32 frames = 0;     // drawn so far
    double clock = 0;      // the music channel's clock at the last frame
    SInt16 stage = 0;      // 0 sky, 1 castle, 2 name, 3 fading out
    bool skipped = false;  // input ended it early
};
extern TitleState titleSTATE;

// The studio's logo movie, played in the main window with its sound; any
// click, key or controller input fades it out. A movie missing from the
// music folder, or one that cannot be played, is skipped.
void LumbrelMovie();
// The animated title sequence over its own clouds, timed by the music's
// clock; any click, key or controller input fades it out. The fader is reset
// when it ends.
void TitleScreen();

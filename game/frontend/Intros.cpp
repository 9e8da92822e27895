// The intros played at start-up: the studio's logo movie and the title.
#include "game/frontend/Intros.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "game/render/SkyLayers.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/InputHooks.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/MovieSound.h"
#include "platform/QuickDraw.h"
#include "platform/Sound.h"
#include "platform/Windows.h"

TitleState titleSTATE;

namespace {

constexpr UInt16 kInputMask = 62;  // mouse and key events
constexpr mac::RGBColor kBlack{0, 0, 0};
constexpr UInt8 kFadeStep = 16;

Rect Shifted(const Rect& r)
{
    Rect out = r;
    mac::OffsetRect(&out, mainRECT.left, mainRECT.top);
    return out;
}

void PaintBuildBlack()
{
    if (!buildPMAP) return;
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    mac::RGBForeColor(&kBlack);
    mac::PaintRect(&mainRECT);
    PopPort();
}

// How an intro ended, for the start-up trace (a line "intro NAME: ...").
void TraceIntro(const char* name, SInt32 frames, bool skipped, const char* more = "")
{
    if (!startupTRACE) return;
    std::printf("intro %s: %d frames, %s%s\n", name, int(frames), skipped ? "skipped" : "to its end", more);
    std::fflush(stdout);
}

// Whether a click, a key or controller input came since the last call.
bool InputCame()
{
    mac::EventRecord event{};
    const bool gotEvent = mac::GetNextEvent(kInputMask, &event);
    HandleInputs();
    return (gotEvent && (event.what == mac::mouseDown || event.what == mac::keyDown)) || AnyHIDInput(0);
}

// The time an intro runs by: the seconds of its sound the channel has played
// (a starved or paused stream holds the picture), or, when no sound is heard
// to follow (music off, no file, no sound device: the null output keeps only
// the wall clock), a sixtieth of a second for each pass of the intro's loop,
// which waits a tick: the same pace on an idle machine, and on a busy one
// every frame still shown, only later.
class IntroClock {
public:
    explicit IntroClock(Music* music) : music_(music)
    {
        followsSound_ = music_ && music_->channel.chan && music_->channel.Playing() &&
                        std::strcmp(mac::SoundOutputName(), "null") != 0;
        start_ = followsSound_ ? music_->channel.GetTime() : 0;
    }
    // Called once a pass.
    double Seconds()
    {
        if (followsSound_) {
            if (!music_->channel.Stopped()) return last_ = std::max(0.0, music_->channel.GetTime() - start_);
            // The sound is over: the passes carry on from where it ended.
            followsSound_ = false;
            soundEnded_ = true;
        }
        return last_ += 1.0 / 60.0;
    }
    // The sound has ended (or was stopped).
    bool SoundEnded() const { return soundEnded_; }

private:
    Music* music_;
    bool followsSound_ = false;
    bool soundEnded_ = false;
    double start_ = 0;
    double last_ = 0;
};

// A 16-bit pixmap, released at the end of the scope.
struct OwnPixMap {
    mac::PixMapHandle pm = nullptr;
    ~OwnPixMap() { DestroyPixMap(&pm); }
};

// Copies the decoded frame's pixels into the pixmap (of the movie's size).
void CopyFrame(const mac::MovieFrames& frames, mac::PixMapHandle pm)
{
    mac::PixMap& p = **pm;
    const SInt32 w = frames.Width(), h = frames.Height();
    const SInt32 rowBytes = p.rowBytes & 0x3FFF;
    for (SInt32 v = 0; v < h; ++v)
        std::memcpy(p.baseAddr + std::ptrdiff_t(v) * rowBytes, frames.Pixels() + std::ptrdiff_t(v) * w,
                    std::size_t(w) * 2);
}

// The movie's frame fitted into the 640 x 480 screen, its shape kept.
Rect FittedRect(SInt32 w, SInt32 h)
{
    const SInt32 scaled = std::min<SInt32>(640 * 1000 / w, 480 * 1000 / h);  // thousandths
    const SInt32 fw = std::max<SInt32>(1, w * scaled / 1000), fh = std::max<SInt32>(1, h * scaled / 1000);
    const Rect r{SInt16((480 - fh) / 2), SInt16((640 - fw) / 2), SInt16((480 - fh) / 2 + fh),
                 SInt16((640 - fw) / 2 + fw)};
    return Shifted(r);
}

// The movie's file in the music folder, "" when it is not there.
std::string StudioMoviePath()
{
    if (!musicFoldURL[0]) return "";
    const std::string path = std::string(musicFoldURL) + "/" + kStudioMovieName;
    FSRef ref;
    Boolean isFolder = 0;
    if (mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isFolder) != mac::noErr || isFolder)
        return "";
    return path;
}

}  // namespace

void LumbrelMovie()
{
    // Nothing is shown in a headless run: the movie decoder is not loaded.
    if (mac::HeadlessVideo() || !buildPMAP) return;
    // Looked for first: the loader's report of a missing file is for music
    // the game cannot do without, and a start-up without the movie goes on.
    if (StudioMoviePath().empty()) return;
    mac::Movie movie = nullptr;
    if (LoadMovieFile(&movie, kStudioMovieName) != mac::noErr || !movie) return;
    const std::string path = movie->path;
    const bool hasVideo = movie->hasVideo;
    mac::DisposeMovie(movie);
    if (!hasVideo) return;
    mac::MovieFrames frames;
    if (frames.Open(path.c_str()) != mac::noErr) return;
    OwnPixMap picture;
    const Rect frameRect{0, 0, SInt16(frames.Height()), SInt16(frames.Width())};
    if (CreatePixMap(16, &picture.pm, &frameRect, 0, 0, 1) != mac::noErr || !picture.pm) return;
    const Rect fitted = FittedRect(frames.Width(), frames.Height());

    // Its sound track, through the movie's sound path, on the second music
    // channel; the main music is left alone.
    Music* sound = &altMUSIC;
    StopMusic(sound);
    const bool withSound = LoadMusicFile(sound, kStudioMovieName) == 0;
    if (withSound) {
        sound->loop = 0;
        PlayMusic(sound, 1);
    }

    if (APPL.gameWindow) DisableAllEvents();
    MinBright_GL();
    PaintBuildBlack();
    FlushToScreen();
    mac::FlushEvents(kInputMask, 0);

    IntroClock clock(withSound ? sound : nullptr);
    // The first frame is decoded ahead; each is shown once its time has come.
    bool more = frames.NextFrame() == mac::noErr;
    bool shown = false, fading = false, skipped = false;
    while (true) {
        StartTicks();
        if (InputCame() && !fading) fading = skipped = true;
        const SInt64 now = SInt64(clock.Seconds() * 1e6);
        bool drawn = false;
        while (more && frames.TimeMicros() <= now) {
            CopyFrame(frames, picture.pm);
            drawn = shown = true;
            more = frames.NextFrame() == mac::noErr;
        }
        if (drawn) mac::CopyBits(*picture.pm, *buildPMAP, &frameRect, &fitted, mac::srcCopy, nullptr);
        // The end: the last frame has been shown (a damaged movie ends at its
        // last good frame) and its sound is over.
        if (!more && (shown || !frames.FramesRead()) &&
            (!withSound || clock.SoundEnded() || now >= frames.DurationMicros()))
            fading = true;
        if (fading) {
            if (Brightness_GL() < 1) break;
            Darker_GL(kFadeStep);
            if (withSound) sound->SetVolume(SInt16(Brightness_GL()));
        } else if (Brightness_GL() < 255) {
            Brighter_GL(kFadeStep);
        }
        FlushToScreen();
        WaitTicks(1);
    }

    if (withSound) StopMusic(sound);
    DisposeMusic(sound);
    sound->name[0] = 0;
    MinBright_GL();
    PaintBuildBlack();
    FlushToScreen();
    TraceIntro("movie", SInt32(frames.FramesRead()), skipped,
               frames.Error().empty() ? "" : (", " + frames.Error()).c_str());
}

void TitleScreen()
{
    titleSTATE = TitleState{};
    if (!buildPMAP || !grafxFILE.open) return;
    // The pictures, one above the other in a pixmap of their own: the sky,
    // the two cloud strips, the castle and the name.
    constexpr SInt16 kFarTop = 480, kNearTop = kFarTop + kTitleFarCloudsHeight,
                     kCastleTop = kNearTop + kTitleNearCloudsHeight, kNameTop = kCastleTop + kTitleCastleHeight,
                     kBottom = kNameTop + kTitleNameHeight;
    OwnPixMap pictures;
    const Rect all{0, 0, kBottom, 640};
    if (CreatePixMap(16, &pictures.pm, &all, 0, 0, 1) != mac::noErr || !pictures.pm) return;
    PushFile();
    SwitchFile(&grafxFILE);
    Str255 name;
    for (const auto& [picture, top] : {std::pair{kTitleSkyPict, SInt16(0)}, std::pair{kTitleFarCloudsPict, kFarTop},
                                       std::pair{kTitleNearCloudsPict, kNearTop},
                                       std::pair{kTitleCastlePict, kCastleTop}, std::pair{kTitleNamePict, kNameTop}}) {
        CToPStr(picture, name);
        PlaceSheet(name, pictures.pm, 0, top);
    }
    PopFile();

    ScrollLayer farClouds{}, nearClouds{};
    farClouds.pict = Rect{kFarTop, 0, SInt16(kFarTop + kTitleFarCloudsHeight), kTitleCloudsWidth};
    farClouds.dest = Shifted(Rect{40, 0, SInt16(40 + kTitleFarCloudsHeight), 640});
    farClouds.Init(0);
    nearClouds.pict = Rect{kNearTop, 0, SInt16(kNearTop + kTitleNearCloudsHeight), kTitleCloudsWidth};
    nearClouds.dest = Shifted(Rect{150, 0, SInt16(150 + kTitleNearCloudsHeight), 640});
    nearClouds.Init(0);

    StopMusic(&mainMUSIC);
    const bool withMusic = LoadMusicFile(&mainMUSIC, kTitleMusicName) == 0;
    if (withMusic) {
        mainMUSIC.loop = 0;
        PlayMusic(&mainMUSIC, 1);
    }
    if (APPL.gameWindow) DisableAllEvents();
    mac::FlushEvents(kInputMask, 0);

    IntroClock clock(withMusic ? &mainMUSIC : nullptr);
    const Rect screen = Shifted(Rect{0, 0, 480, 640});
    const auto over = [](const Rect& src, const Rect& dst, mac::PixMapHandle from) {
        if (src.right > src.left)
            CopySprite(from, buildPMAP, nullptr, &src, &dst, &mainRECT, 1, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    };
    bool flashed = false, fading = false;
    while (true) {
        StartTicks();
        if (InputCame() && !fading) {
            fading = true;
            titleSTATE.skipped = true;
        }
        const double t = clock.Seconds();
        titleSTATE.clock = t;
        titleSTATE.stage = SInt16(t < kTitleCastleTime ? 0 : t < kTitleNameTime ? 1 : t < kTitleFadeTime ? 2 : 3);
        // The music ending early ends the title too.
        if (titleSTATE.stage == 3 || clock.SoundEnded()) fading = true;

        // The sky, the far clouds drifting slowly, the castle rising behind
        // the near clouds, which drift faster, and the name over all.
        const Rect sky{0, 0, 480, 640};
        mac::CopyBits(*pictures.pm, *buildPMAP, &sky, &screen, mac::srcCopy, nullptr);
        farClouds.ScrollTo(SInt32(t * 12));
        over(farClouds.src1, farClouds.dst1, pictures.pm);
        over(farClouds.src2, farClouds.dst2, pictures.pm);
        if (t >= kTitleCastleTime) {
            const double rise = std::min(1.0, (t - kTitleCastleTime) / 2.0);
            const SInt16 top = SInt16(480 - kTitleCastleHeight * rise);
            const Rect src{kCastleTop, 0, SInt16(kCastleTop + (480 - top)), kTitleCastleWidth};
            over(src, Shifted(Rect{top, 0, 480, kTitleCastleWidth}), pictures.pm);
        }
        nearClouds.ScrollTo(SInt32(t * 30));
        over(nearClouds.src1, nearClouds.dst1, pictures.pm);
        over(nearClouds.src2, nearClouds.dst2, pictures.pm);
        if (t >= kTitleNameTime) {
            const Rect src{kNameTop, 0, kBottom, kTitleNameWidth};
            const SInt16 left = (640 - kTitleNameWidth) / 2;
            over(src, Shifted(Rect{56, left, SInt16(56 + kTitleNameHeight), SInt16(left + kTitleNameWidth)}),
                 pictures.pm);
        }

        if (fading) {
            // Out through black, from wherever the flash left the veil.
            if (glFADER.red || glFADER.green || glFADER.blue) glFADER.Reset();
            if (Brightness_GL() < 1) break;
            Darker_GL(kFadeStep);
            if (withMusic) mainMUSIC.SetVolume(SInt16(Brightness_GL()));
        } else if (t >= kTitleNameTime) {
            // The name comes in a white flash that clears over a second.
            if (!flashed) {
                flashed = true;
                glFADER.red = glFADER.green = glFADER.blue = 255;
            }
            glFADER.SetBright(SInt16(std::clamp((t - kTitleNameTime) * 255.0, 0.0, 255.0)));
            if (glFADER.Bright() == 255) glFADER.Reset();
        } else if (Brightness_GL() < 255) {
            Brighter_GL(kFadeStep);
        }
        FlushToScreen();
        ++titleSTATE.frames;
        WaitTicks(2);
    }

    if (withMusic) StopMusic(&mainMUSIC);
    mainMUSIC.name[0] = 0;
    mainMUSIC.SetVolume(256);
    PaintBuildBlack();
    FlushToScreen();
    // Black on the screen, the veil back as the rest of the program expects.
    glFADER.Reset();
    char fader[64];
    std::snprintf(fader, sizeof fader, ", fader %d %d %d %d", glFADER.red, glFADER.green, glFADER.blue, glFADER.alpha);
    TraceIntro("title", titleSTATE.frames, titleSTATE.skipped, fader);
}

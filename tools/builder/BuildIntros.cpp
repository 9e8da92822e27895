// The intros' data: the studio's logo movie in the music folder (a drawn
// emblem and name over a synthesised chime, PNG frames and 16-bit samples in
// a QuickTime file written by FFmpeg with its bit-exact settings, so that the
// same sources give the same bytes), the title sequence's pictures in
// "GH3 Graphics", and the engine logo screen's pictures in the application's
// own file, their letters drawn through the font library.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "game/frontend/Intros.h"
#include "platform/Fonts.h"
#include "platform/QuickDraw.h"
#include "tools/builder/Builder.h"
#include "tools/builder/Drawing.h"
#include "tools/builder/Geometry.h"

namespace {

bool Fail(const std::string& what)
{
    std::fprintf(stderr, "gh3_databuilder: intros: %s\n", what.c_str());
    return false;
}

Rect R(int top, int left, int bottom, int right)
{
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

// Mixes two x-5-5-5 colours, t from 0 (a) to 1 (b).
UInt16 Mix(UInt16 a, UInt16 b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto part = [&](int shift) {
        const int x = (a >> shift) & 31, y = (b >> shift) & 31;
        return int(std::lround(x + (y - x) * t)) << shift;
    };
    return UInt16(part(10) | part(5) | part(0));
}

void Disc(Canvas& c, double cx, double cy, double r, UInt16 colour)
{
    for (int y = int(cy - r); y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r); x <= int(cx + r) + 1; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) c.Set(x, y, colour);
}

// ---------------------------------------------------------------------------
// The movie

constexpr UInt16 kNight = Rgb15(1, 2, 6);
constexpr UInt16 kMoon = Rgb15(30, 27, 18);
constexpr UInt16 kLantern = Rgb15(28, 18, 5);
constexpr UInt16 kLetters = Rgb15(27, 25, 20);

// Frame n of the logo: a crescent moon rises and brightens over the night,
// the studio's name fades in under it, everything dims again at the end.
void DrawLogoFrame(Canvas& c, int n)
{
    const int w = c.Width(), h = c.Height();
    const double t = double(n) / kStudioMovieRate;  // seconds
    const double end = double(kStudioMovieFrames) / kStudioMovieRate;
    const double light = std::min({1.0, t / 1.0, (end - t) / 0.6});
    c.Fill(R(0, 0, h, w), kNight);
    // A faint glow behind the moon, then the moon and the bite that makes it
    // a crescent.
    const double rise = std::min(1.0, t / 1.2);
    const double cx = w / 2.0, cy = 100 - 24 * rise;
    for (int ring = 5; ring >= 1; --ring)
        Disc(c, cx, cy, 34 + ring * 6, Mix(kNight, Rgb15(6, 7, 14), light * (6 - ring) / 6.0));
    Disc(c, cx, cy, 34, Mix(kNight, kMoon, light));
    Disc(c, cx + 14, cy - 8, 30, Mix(kNight, Rgb15(4, 5, 12), light));
    // A lantern's flame beside it, flickering by the frame.
    const double flame = 5 + 2 * std::sin(n * 1.7);
    Disc(c, cx - 20, cy + 20, flame, Mix(kNight, kLantern, light));
    // The name, coming in after the moon.
    const std::string name = "LUMBREL";
    const int scale = 6;
    const double letters = std::clamp((t - 1.0) / 0.8, 0.0, 1.0) * light;
    DrawLabel(c, name, (w - LabelWidth(name, scale)) / 2, 158, scale, Mix(kNight, kLetters, letters));
    const std::string line = "GAMES";
    DrawLabel(c, line, (w - LabelWidth(line, 2)) / 2, 200, 2, Mix(kNight, kLantern, letters));
}

// Sample i of the chime: three bells struck as the name comes in, decaying.
SInt16 ChimeSample(int i)
{
    const double t = double(i) / kStudioMovieSoundRate - 1.0;
    if (t < 0) return 0;
    double v = 0;
    const double partials[][2] = {{880.0, 0.5}, {1320.0, 0.3}, {1760.0, 0.2}, {659.25, 0.35}};
    for (const auto& p : partials) v += p[1] * std::sin(2 * kPi * p[0] * t);
    v *= std::exp(-2.2 * t) * std::min(1.0, t * 200.0);
    return SInt16(std::lround(std::clamp(v * 0.45, -1.0, 1.0) * 32000.0));
}

std::string AvError(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return text;
}

// The encoders and the file being written.
struct MovieWriter {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool opened = false;

    ~MovieWriter()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (fmt && opened) avio_closep(&fmt->pb);
        avformat_free_context(fmt);
    }

    AVCodecContext* Encoder(AVCodecID id, AVStream** stream)
    {
        const AVCodec* codec = avcodec_find_encoder(id);
        if (!codec) return nullptr;
        *stream = avformat_new_stream(fmt, nullptr);
        AVCodecContext* ctx = *stream ? avcodec_alloc_context3(codec) : nullptr;
        if (ctx) {
            ctx->flags |= AV_CODEC_FLAG_BITEXACT;
            ctx->thread_count = 1;
            if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        return ctx;
    }

    bool Open(const std::string& path)
    {
        int err = avformat_alloc_output_context2(&fmt, nullptr, "mov", path.c_str());
        if (err < 0 || !fmt) return Fail("no QuickTime writer: " + AvError(err));
        fmt->flags |= AVFMT_FLAG_BITEXACT;

        video = Encoder(AV_CODEC_ID_PNG, &videoStream);
        if (!video) return Fail("no PNG encoder");
        video->width = kStudioMovieWidth;
        video->height = kStudioMovieHeight;
        video->pix_fmt = AV_PIX_FMT_RGB24;
        video->time_base = AVRational{1, kStudioMovieRate};
        video->framerate = AVRational{kStudioMovieRate, 1};
        if ((err = avcodec_open2(video, video->codec, nullptr)) < 0) return Fail("PNG encoder: " + AvError(err));
        videoStream->time_base = video->time_base;
        videoStream->avg_frame_rate = video->framerate;
        if (avcodec_parameters_from_context(videoStream->codecpar, video) < 0) return Fail("video parameters");

        sound = Encoder(AV_CODEC_ID_PCM_S16LE, &soundStream);
        if (!sound) return Fail("no PCM encoder");
        sound->sample_fmt = AV_SAMPLE_FMT_S16;
        sound->sample_rate = kStudioMovieSoundRate;
        av_channel_layout_default(&sound->ch_layout, 1);
        sound->time_base = AVRational{1, kStudioMovieSoundRate};
        if ((err = avcodec_open2(sound, sound->codec, nullptr)) < 0) return Fail("PCM encoder: " + AvError(err));
        soundStream->time_base = sound->time_base;
        if (avcodec_parameters_from_context(soundStream->codecpar, sound) < 0) return Fail("sound parameters");

        if ((err = avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
            return Fail("cannot write " + path + ": " + AvError(err));
        opened = true;
        AVDictionary* opts = nullptr;
        // The index first, so that a player (and a cut short copy) finds it.
        av_dict_set(&opts, "movflags", "+faststart", 0);
        err = avformat_write_header(fmt, &opts);
        av_dict_free(&opts);
        if (err < 0) return Fail("cannot start the movie: " + AvError(err));
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        return (frame && packet) || Fail("no memory");
    }

    // Sends a frame (null: the end) to the encoder and writes what it gives.
    bool Encode(AVCodecContext* ctx, AVStream* stream, const AVFrame* f)
    {
        int err = avcodec_send_frame(ctx, f);
        if (err < 0) return Fail("encoding: " + AvError(err));
        while ((err = avcodec_receive_packet(ctx, packet)) == 0) {
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            err = av_interleaved_write_frame(fmt, packet);
            if (err < 0) return Fail("writing: " + AvError(err));
        }
        return err == AVERROR(EAGAIN) || err == AVERROR_EOF || Fail("encoding: " + AvError(err));
    }

    bool VideoFrame(const Canvas& c, int n)
    {
        av_frame_unref(frame);
        frame->format = AV_PIX_FMT_RGB24;
        frame->width = c.Width();
        frame->height = c.Height();
        if (av_frame_get_buffer(frame, 0) < 0) return Fail("no memory for a frame");
        for (int y = 0; y < c.Height(); ++y) {
            UInt8* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
            for (int x = 0; x < c.Width(); ++x) {
                const UInt16 p = c.Get(x, y);
                row[3 * x] = UInt8(((p >> 10) & 31) * 255 / 31);
                row[3 * x + 1] = UInt8(((p >> 5) & 31) * 255 / 31);
                row[3 * x + 2] = UInt8((p & 31) * 255 / 31);
            }
        }
        frame->pts = n;
        return Encode(video, videoStream, frame);
    }

    bool SoundBlock(const std::vector<SInt16>& samples, int first, int count)
    {
        av_frame_unref(frame);
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = kStudioMovieSoundRate;
        frame->nb_samples = count;
        av_channel_layout_default(&frame->ch_layout, 1);
        if (av_frame_get_buffer(frame, 0) < 0) return Fail("no memory for the sound");
        std::copy(samples.begin() + first, samples.begin() + first + count, reinterpret_cast<SInt16*>(frame->data[0]));
        frame->pts = first;
        return Encode(sound, soundStream, frame);
    }

    bool Finish()
    {
        if (!Encode(video, videoStream, nullptr) || !Encode(sound, soundStream, nullptr)) return false;
        const int err = av_write_trailer(fmt);
        return err >= 0 || Fail("cannot finish the movie: " + AvError(err));
    }
};

bool BuildStudioMovie(const std::string& musicFolder)
{
    av_log_set_level(AV_LOG_ERROR);
    MovieWriter writer;
    if (!writer.Open(musicFolder + "/" + kStudioMovieName)) return false;
    Canvas c(kStudioMovieWidth, kStudioMovieHeight, 16);
    if (!c.Ok()) return Fail("no memory for the movie's frames");
    const int total = kStudioMovieFrames * kStudioMovieSoundRate / kStudioMovieRate;
    std::vector<SInt16> samples(std::size_t(total), 0);
    for (int i = 0; i < total; ++i) samples[std::size_t(i)] = ChimeSample(i);
    // Frame by frame, each followed by its share of the sound.
    const int perFrame = kStudioMovieSoundRate / kStudioMovieRate;
    for (int n = 0; n < kStudioMovieFrames; ++n) {
        DrawLogoFrame(c, n);
        if (!writer.VideoFrame(c, n)) return false;
        if (!writer.SoundBlock(samples, n * perFrame, std::min(perFrame, total - n * perFrame))) return false;
    }
    return writer.Finish();
}

// ---------------------------------------------------------------------------
// The title's pictures

bool BuildTitleSky()
{
    Canvas c(640, 480, 16);
    if (!c.Ok()) return Fail("no memory for the title's sky");
    // Dusk: deep blue overhead to a warm glow at the horizon.
    for (int y = 0; y < 480; ++y) {
        const double t = y / 479.0;
        const UInt16 colour = t < 0.6 ? Mix(Rgb15(2, 3, 10), Rgb15(10, 8, 18), t / 0.6)
                                      : Mix(Rgb15(10, 8, 18), Rgb15(28, 16, 10), (t - 0.6) / 0.4);
        c.Fill(R(y, 0, y + 1, 640), colour);
    }
    // A few stars in the dark part.
    for (int i = 0; i < 90; ++i) {
        const int x = (i * 277 + 31) % 640, y = (i * 131 + 17) % 220;
        c.Set(x, y, i % 7 == 0 ? Rgb15(31, 31, 28) : Rgb15(20, 20, 24));
    }
    // Hills far away along the horizon.
    for (int x = 0; x < 640; ++x) {
        const int top = 400 - int(26 * std::sin(x / 70.0) + 14 * std::sin(x / 23.0 + 1.0));
        c.Fill(R(top, x, 480, x + 1), Rgb15(5, 4, 9));
    }
    return SavePicture(c, kTitleSkyPict);
}

// A strip of clouds on the key colour whose two ends meet.
bool BuildTitleClouds(const char* name, int height, int count, UInt16 light, UInt16 shade, int seed)
{
    Canvas c(kTitleCloudsWidth, height, 16);
    if (!c.Ok()) return Fail("no memory for the title's clouds");
    c.Fill(R(0, 0, height, kTitleCloudsWidth), kKeyColour);
    for (int i = 0; i < count; ++i) {
        const int px = (i * kTitleCloudsWidth) / count + (seed * 37 + i * 53) % 60;
        const int py = height / 2 + ((seed + i * 7) % 5 - 2) * height / 10;
        for (int k = 0; k < 4; ++k) {
            const int rx = 30 + ((i + k + seed) * 19) % 40, ry = height / 6 + ((i * 3 + k) % 3) * 4;
            const int cx = px + (k - 1) * 34, cy = py - (k % 2) * ry / 2;
            for (int y = cy - ry; y <= cy + ry; ++y)
                for (int dx = -rx; dx <= rx; ++dx) {
                    const double e = double(dx * dx) / (rx * rx) + double((y - cy) * (y - cy)) / (ry * ry);
                    if (e > 1.0 || y < 0 || y >= height) continue;
                    const int x = ((cx + dx) % kTitleCloudsWidth + kTitleCloudsWidth) % kTitleCloudsWidth;
                    c.Set(x, y, y > cy + ry / 3 ? shade : light);
                }
        }
    }
    return SavePicture(c, name);
}

// The castle on its hill, dark against the dusk, windows lit.
bool BuildTitleCastle()
{
    Canvas c(kTitleCastleWidth, kTitleCastleHeight, 16);
    if (!c.Ok()) return Fail("no memory for the title's castle");
    const int w = kTitleCastleWidth, h = kTitleCastleHeight;
    constexpr UInt16 kDark = Rgb15(3, 2, 5), kLit = Rgb15(30, 24, 8);
    c.Fill(R(0, 0, h, w), kKeyColour);
    // The hill.
    for (int x = 0; x < w; ++x) {
        const double d = (x - w / 2.0) / (w / 2.0);
        const int top = h - 70 + int(60 * d * d);
        c.Fill(R(top, x, h, x + 1), kDark);
    }
    struct Tower {
        int left, right, top;
        bool roof;
    };
    const Tower towers[] = {{200, 250, 90, true}, {250, 390, 130, false}, {290, 350, 40, true},
                            {390, 440, 80, true}, {170, 200, 150, false}, {440, 470, 150, false}};
    for (const Tower& t : towers) {
        c.Fill(R(t.top, t.left, h - 60, t.right), kDark);
        if (t.roof) {
            const int mid = (t.left + t.right) / 2, rh = (t.right - t.left);
            for (int y = 0; y < rh; ++y) {
                const int half = (t.right - t.left) / 2 * (rh - y) / rh + 3;
                c.Fill(R(t.top - y - 1, mid - half, t.top - y, mid + half), kDark);
            }
        } else {
            for (int x = t.left; x + 8 <= t.right; x += 14) c.Fill(R(t.top - 8, x, t.top, x + 8), kDark);
        }
        for (int y = t.top + 14; y + 12 < h - 70; y += 34)
            for (int x = t.left + 10; x + 6 < t.right - 6; x += 24) c.Fill(R(y, x, y + 12, x + 6), kLit);
    }
    return SavePicture(c, kTitleCastlePict);
}

// The game's name in large letters, gold with a dark edge, and a line under it.
bool BuildTitleName()
{
    Canvas c(kTitleNameWidth, kTitleNameHeight, 16);
    if (!c.Ok()) return Fail("no memory for the title's name");
    c.Fill(R(0, 0, kTitleNameHeight, kTitleNameWidth), kKeyColour);
    const std::string name = "GLOAMHOLD 3";
    const int scale = 11;
    const int x = (kTitleNameWidth - LabelWidth(name, scale)) / 2, y = 12;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) DrawLabel(c, name, x + dx, y + dy, scale, Rgb15(4, 2, 1));
    DrawLabel(c, name, x, y, scale, Rgb15(31, 24, 8));
    c.Fill(R(y + LabelHeight(scale) + 12, x, y + LabelHeight(scale) + 15, x + LabelWidth(name, scale)),
           Rgb15(28, 20, 8));
    return SavePicture(c, kTitleNamePict);
}

// ---------------------------------------------------------------------------
// The engine's logo screen: the maker's logo, its reflection on the water
// and the title under them ('PICT' "HV Logo", "HV Reflection" and
// "HV Entertainment" of the application's own file, at the sizes the screen
// draws them at).

constexpr int kLogoWidth = 288, kLogoHeight = 80;
constexpr int kReflectionWidth = 280, kReflectionHeight = 36;
constexpr int kLogoTitleWidth = 304, kLogoTitleHeight = 32;
// The screen puts the reflection's top 14 rows over the logo's bottom ones
// and its left edge 2 columns right of the logo's: the logo's drawing ends
// above its waterline, where the reflection begins.
constexpr int kWaterline = kLogoHeight - 14;
constexpr int kReflectionShift = 2;
constexpr double kForeshortening = 0.62;  // the reflection's rows for each of the logo's

constexpr UInt16 kGoldRamp[] = {Rgb15(31, 29, 16), Rgb15(30, 24, 9), Rgb15(26, 18, 5), Rgb15(19, 11, 3)};
constexpr UInt16 kGoldEdge = Rgb15(7, 3, 1);
constexpr UInt16 kLeafRamp[] = {Rgb15(31, 22, 8), Rgb15(28, 15, 4), Rgb15(22, 10, 2), Rgb15(15, 6, 1)};
constexpr UInt16 kFieldTop = Rgb15(5, 8, 16), kFieldBottom = Rgb15(2, 3, 9);
constexpr UInt16 kWaterTop = Rgb15(2, 4, 11), kWaterBottom = Rgb15(1, 2, 6), kWaterCrest = Rgb15(5, 8, 16);

// Which pixels of a picture belong to a shape.
struct Mask {
    int width, height;
    std::vector<UInt8> on;
    Mask(int w, int h) : width(w), height(h), on(std::size_t(w) * h, 0) {}
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[std::size_t(y) * width + x]; }
    void Set(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < width && y < height) on[std::size_t(y) * width + x] = 1;
    }
    bool Empty() const { return std::find(on.begin(), on.end(), 1) == on.end(); }
};

// An offscreen port of the size, current while the object lives, with the
// font (by name), size and face selected.
class FontPort {
public:
    FontPort(int width, int height, const char* font, SInt16 size, mac::Style face)
    {
        mac::GetGWorld(&oldPort_, &oldDevice_);
        bounds_ = Rect{0, 0, SInt16(height), SInt16(width)};
        if (mac::NewGWorld(&world_, 16, &bounds_, nullptr, nullptr, 0) != mac::noErr) world_ = nullptr;
        if (!world_) return;
        mac::SetGWorld(world_, nullptr);
        Str255 name{};
        name[0] = UInt8(std::strlen(font));
        std::memcpy(name + 1, font, name[0]);
        SInt16 number = 0;
        mac::GetFNum(name, &number);
        mac::TextFont(number);
        mac::TextSize(size);
        mac::TextFace(face);
    }
    ~FontPort()
    {
        if (!world_) return;
        mac::SetGWorld(oldPort_, oldDevice_);
        mac::DisposeGWorld(world_);
    }
    FontPort(const FontPort&) = delete;
    FontPort& operator=(const FontPort&) = delete;

    bool Ok() const { return world_ != nullptr; }
    const Rect& Bounds() const { return bounds_; }
    mac::PixMapHandle PixMap() const { return mac::GetGWorldPixMap(world_); }

private:
    mac::GWorldPtr world_ = nullptr;
    mac::CGrafPtr oldPort_ = nullptr;
    mac::GDHandle oldDevice_ = nullptr;
    Rect bounds_{};
};

// The text's width in the font, size and face, `tracking` pixels added
// between its characters.
int TextWidth(const std::string& text, const char* font, SInt16 size, mac::Style face, int tracking)
{
    FontPort port(4, 4, font, size, face);
    if (!port.Ok() || text.empty()) return 0;
    int width = 0;
    for (const char ch : text) width += mac::CharWidth(SInt16(UInt8(ch))) + tracking;
    return width - tracking;
}

// The text's pixels at (x, baseline) in the font, size and face, crisp:
// drawn by the font library, then every pixel at least half covered. False
// when nothing was drawn (no font to be had).
bool TextMask(Mask& m, const std::string& text, const char* font, SInt16 size, mac::Style face, int x, int baseline,
              int tracking)
{
    FontPort port(m.width, m.height, font, size, face);
    if (!port.Ok()) return false;
    const mac::RGBColor black{0, 0, 0}, white{65535, 65535, 65535};
    mac::RGBForeColor(&black);
    mac::PaintRect(&port.Bounds());
    mac::TextMode(mac::srcOr);
    mac::RGBForeColor(&white);
    int pen = x;
    for (const char ch : text) {
        mac::MoveTo(SInt16(pen), SInt16(baseline));
        mac::DrawChar(SInt16(UInt8(ch)));
        pen += mac::CharWidth(SInt16(UInt8(ch))) + tracking;
    }
    mac::PixMapHandle pm = port.PixMap();
    for (int y = 0; y < m.height; ++y) {
        const auto* row = reinterpret_cast<const UInt16*>(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm));
        for (int i = 0; i < m.width; ++i)
            if (((row[i] >> 5) & 31) >= 16) m.Set(i, y);
    }
    return !m.Empty();
}

// A shape painted as lit metal (or leaf): the ramp's tones from top to
// bottom of its rows `top` to `bottom`, the light from the upper left
// catching its upper-left edges and its lower-right edges in shade, and a
// one-pixel dark outline round it.
void PaintLit(Canvas& c, const Mask& m, const UInt16 (&ramp)[4], UInt16 edge, int top, int bottom)
{
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (m.At(x, y)) {
                const double t = std::clamp(double(y - top) / std::max(1, bottom - top), 0.0, 1.0);
                int tone = t < 0.3 ? 1 : t < 0.75 ? 2 : 3;
                if (!m.At(x - 1, y) || !m.At(x, y - 1)) tone = 0;
                else if (!m.At(x + 1, y) || !m.At(x, y + 1)) tone = 3;
                c.Set(x, y, ramp[tone]);
            } else if (m.At(x - 1, y) || m.At(x + 1, y) || m.At(x, y - 1) || m.At(x, y + 1)) {
                c.Set(x, y, edge);
            }
        }
}

// The logo: a gold ring round a night-blue field with the falling leaf in
// it, and the maker's name, "HV", in large gold serif letters beside it;
// all of it above the waterline, on the key colour.
bool DrawEngineLogo(Canvas& c)
{
    c.Fill(R(0, 0, kLogoHeight, kLogoWidth), kKeyColour);
    const char* font = "New York";
    const SInt16 size = 72;
    const std::string name = "HV";
    const int nameWidth = TextWidth(name, font, size, mac::bold, 2);
    constexpr int ringR = 29, gap = 14;
    const int left = (kLogoWidth - (2 * ringR + 2 + gap + nameWidth)) / 2;
    const double cx = left + ringR + 1, cy = kWaterline - 2 - ringR - 0.5;

    Disc(c, cx, cy, ringR - 4, kFieldBottom);
    for (int y = int(cy) - ringR; y <= int(cy) + ringR; ++y)
        for (int x = int(cx) - ringR; x <= int(cx) + ringR; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= (ringR - 4.5) * (ringR - 4.5))
                c.Set(x, y, Mix(kFieldTop, kFieldBottom, (y - (cy - ringR)) / (2.0 * ringR)));
    Mask ring(kLogoWidth, kLogoHeight), leaf(kLogoWidth, kLogoHeight), letters(kLogoWidth, kLogoHeight);
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= ringR && d >= ringR - 5) ring.Set(x, y);
            // The leaf: a pointed oval turned up to the right, with a stalk.
            const double a = kPi / 4, u = ((x + 0.5 - cx) * std::cos(a) - (y + 0.5 - cy) * std::sin(a)),
                         v = ((x + 0.5 - cx) * std::sin(a) + (y + 0.5 - cy) * std::cos(a));
            const double half = 15.0, width = 8.0 * (1.0 - (u / half) * (u / half));
            if (std::abs(u) <= half && std::abs(v) <= width * (u < 0 ? 1.0 : 0.85)) leaf.Set(x, y);
            if (u < -half + 1 && u > -half - 5 && std::abs(v) < 1.0) leaf.Set(x, y);
        }
    PaintLit(c, leaf, kLeafRamp, kGoldEdge, int(cy) - 14, int(cy) + 14);
    // The leaf's vein along its middle.
    for (int k = -11; k <= 11; ++k) {
        const double a = kPi / 4;
        c.Set(int(cx + k * std::cos(a)), int(cy - k * std::sin(a)), kLeafRamp[3]);
    }
    PaintLit(c, ring, kGoldRamp, kGoldEdge, int(cy) - ringR, int(cy) + ringR);

    const int nameLeft = left + 2 * ringR + 2 + gap, baseline = kWaterline - 4;
    if (!TextMask(letters, name, font, size, mac::bold, nameLeft, baseline, 2))
        return Fail("no font to draw the logo's name with");
    PaintLit(c, letters, kGoldRamp, kGoldEdge, baseline - 54, baseline);
    return true;
}

// The reflection: the logo upside down under its waterline, foreshortened,
// darker and bluer the deeper it lies, each row pushed a little sideways by
// the waves, on dark water with lighter wave crests that fades into the
// night at its ends; broken white streaks
// on the lit parts of every third row are the light on the water, which
// the screen's ripple moves (it moves only white pixels).
void DrawEngineReflection(Canvas& c, const Canvas& logo)
{
    for (int r = 0; r < kReflectionHeight; ++r) {
        const double depth = (r + 0.5) / kReflectionHeight;
        const int sourceRow = kWaterline - 1 - int((r + 0.5) / kForeshortening);
        const int wave = int(std::lround(std::sin(r * 1.3) * (0.6 + 1.6 * depth)));
        const bool crest = r % 4 == 2;
        for (int x = 0; x < kReflectionWidth; ++x) {
            // The water fades into the night at its two ends.
            const double ends = std::min({1.0, (x + 0.5) / 36.0, (kReflectionWidth - x - 0.5) / 36.0});
            UInt16 water = Mix(kWaterTop, kWaterBottom, depth);
            if (crest) water = Mix(water, kWaterCrest, 0.5);
            water = Mix(Rgb15(0, 0, 0), water, ends);
            const UInt16 p = logo.Get(x + kReflectionShift + wave, sourceRow);
            UInt16 out = water;
            if (p != kKeyColour) out = Mix(Mix(Rgb15(0, 0, 0), p, 0.62 - 0.3 * depth), water, 0.2 + 0.3 * depth);
            c.Set(x, r, out);
        }
        if (r % 3 != 1 || r >= kReflectionHeight - 3) continue;
        for (int x = 0; x < kReflectionWidth; ++x) {
            const UInt16 p = logo.Get(x + kReflectionShift + wave, sourceRow);
            const bool lit = p != kKeyColour && ((p >> 10) & 31) >= 18;
            if (lit && (x / 3 + r * 2) % 4 == 0) c.Set(x, r, kKeyColour);
        }
    }
}

// The title: "ENTERTAINMENT", the rest of the maker's name, in spaced gold
// capitals on black, with a small gold diamond at each end.
bool DrawEngineTitle(Canvas& c)
{
    c.Fill(R(0, 0, kLogoTitleHeight, kLogoTitleWidth), Rgb15(0, 0, 0));
    const char* font = "New York";
    const std::string word = "ENTERTAINMENT";
    constexpr int tracking = 4;
    SInt16 size = 28;
    while (size > 12 && TextWidth(word, font, size, mac::bold, tracking) > kLogoTitleWidth - 40) --size;
    const int width = TextWidth(word, font, size, mac::bold, tracking);
    const int left = (kLogoTitleWidth - width) / 2, baseline = 25;
    Mask letters(kLogoTitleWidth, kLogoTitleHeight);
    if (!TextMask(letters, word, font, size, mac::bold, left, baseline, tracking))
        return Fail("no font to draw the logo's title with");
    for (const int mid : {left - 12, left + width + 11})
        for (int d = 0; d <= 3; ++d)
            for (int k = -(3 - d); k <= 3 - d; ++k) {
                letters.Set(mid + k, baseline - 8 - d);
                letters.Set(mid + k, baseline - 8 + d);
            }
    PaintLit(c, letters, kGoldRamp, kGoldEdge, baseline - 20, baseline);
    return true;
}

bool BuildEngineLogoPictures()
{
    Canvas logo(kLogoWidth, kLogoHeight, 16), reflection(kReflectionWidth, kReflectionHeight, 16),
        title(kLogoTitleWidth, kLogoTitleHeight, 16);
    if (!logo.Ok() || !reflection.Ok() || !title.Ok()) return Fail("no memory for the logo's pictures");
    if (!DrawEngineLogo(logo) || !DrawEngineTitle(title)) return false;
    DrawEngineReflection(reflection, logo);
    return SavePicture(logo, "HV Logo") && SavePicture(reflection, "HV Reflection") &&
           SavePicture(title, "HV Entertainment");
}

}  // namespace

bool BuildIntros(BuildContext& ctx)
{
    if (!BuildStudioMovie(ctx.musicFolder)) return false;
    PushFile();
    bool ok = SwitchFile(&ctx.graphicsFile) == 0 || Fail("cannot make \"GH3 Graphics\" current");
    ok = ok && BuildTitleSky() &&
         BuildTitleClouds(kTitleFarCloudsPict, kTitleFarCloudsHeight, 6, Rgb15(16, 13, 20), Rgb15(12, 9, 16), 1) &&
         BuildTitleClouds(kTitleNearCloudsPict, kTitleNearCloudsHeight, 4, Rgb15(24, 18, 22), Rgb15(18, 12, 16), 4) &&
         BuildTitleCastle() && BuildTitleName();
    // The engine's own pictures go into the application's file.
    ok = ok && (SwitchFile(&ctx.appFile) == 0 || Fail("cannot make the application's file current"));
    ok = ok && BuildEngineLogoPictures();
    PopFile();
    return ok;
}

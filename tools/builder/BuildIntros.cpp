// The intros' data: the studio's logo movie in the music folder (a drawn
// emblem and name over a synthesised chime, PNG frames and 16-bit samples in
// a QuickTime file written by FFmpeg with its bit-exact settings, so that the
// same sources give the same bytes), and the title sequence's pictures in
// "GH3 Graphics".
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "game/frontend/Intros.h"
#include "tools/builder/Builder.h"
#include "tools/builder/Drawing.h"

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

constexpr double kPi = 3.14159265358979323846;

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
    PopFile();
    return ok;
}

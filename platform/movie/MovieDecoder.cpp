// The movie decoder module: the first audio stream of any file FFmpeg opens,
// converted to signed 16-bit samples (a source of more than two channels
// mixed down to stereo, one above 65535 Hz resampled to 44100 Hz), the frames
// of its first video stream converted to 16-bit x-5-5-5 pictures, and what a
// movie file holds. Built as a shared module of its own and loaded by
// platform/MovieSound on first use (platform/MovieDecoder.h).
#include "platform/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/MacTypes.h"
#include "platform/MovieSound.h"

namespace mac {
namespace {

constexpr int kMaxRate = 65535;          // what a 16.16 rate holds
constexpr int kFallbackRate = 44100;     // for sources above it
// Beyond these a file is taken for damaged: resampling from absurd rates
// would build enormous filters.
constexpr int kMaxSourceRate = 768000;
constexpr int kMaxSourceChannels = 64;
constexpr int kMaxPacketErrors = 1000;   // damaged packets skipped in a row before giving up

void QuietFFmpeg()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Opens a file's container with FFmpeg, reading through the file protocol
// only (a path holding ':' is never taken for a protocol or a device).
int OpenContainer(AVFormatContext** fmt, const char* path)
{
    QuietFFmpeg();
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    std::string url = std::string("file:") + path;
    int err = avformat_open_input(fmt, url.c_str(), nullptr, &opts);
    av_dict_free(&opts);
    if (err < 0) return err;
    err = avformat_find_stream_info(*fmt, nullptr);
    if (err < 0) avformat_close_input(fmt);
    return err;
}

// What decoding one stream of a file holds, released with it.
struct Decoding {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;

    // Opens the decoder of the stream; with errorChecks its error
    // recognition is set to them and it decodes on one thread.
    OSErr OpenDecoder(int errorChecks)
    {
        const AVStream* st = fmt->streams[stream];
        const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
        if (!decoder) return invalidMovie;
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!codec || !packet || !frame) return memFullErr;
        if (avcodec_parameters_to_context(codec, st->codecpar) < 0) return invalidMovie;
        if (errorChecks) {
            codec->err_recognition = errorChecks;
            codec->thread_count = 1;
        }
        return avcodec_open2(codec, decoder, nullptr) < 0 ? invalidMovie : noErr;
    }

    Decoding() = default;
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;
    ~Decoding()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (fmt) avformat_close_input(&fmt);
    }
};

struct Track : Decoding {
    int channels = 0;
    int rate = 0;
    SInt64 total = 0;

    SwrContext* swr = nullptr;
    bool inputDone = false;   // the container has no more packets; the decoder was told
    bool decoderDone = false; // the decoder has given its last frame
    bool ended = false;       // the resampler has been drained: nothing more comes
    // The resampler's input as last set up.
    AVChannelLayout swrLayout{};
    int swrFormat = -1;
    int swrRate = 0;
    std::vector<SInt16> pending;  // converted samples not yet handed out
    std::size_t pendingPos = 0;

    ~Track()
    {
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
    }

    OSErr Open(const char* path)
    {
        int err = OpenContainer(&fmt, path);
        if (err < 0) return err == AVERROR(ENOMEM) ? memFullErr : invalidMovie;

        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
                stream = int(i);
                break;
            }
        }
        if (stream < 0) return noSoundTrackErr;
        AVStream* st = fmt->streams[stream];
        if (const OSErr e = OpenDecoder(0); e != noErr) return e;

        const int inChannels = codec->ch_layout.nb_channels;
        const int inRate = codec->sample_rate;
        if (inChannels < 1 || inChannels > kMaxSourceChannels || inRate < 1 || inRate > kMaxSourceRate)
            return invalidMovie;
        channels = std::min(inChannels, 2);
        rate = inRate <= kMaxRate ? inRate : kFallbackRate;

        total = 0;
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0 && st->time_base.num > 0 && st->time_base.den > 0)
            total = av_rescale_q(st->duration, st->time_base, AVRational{1, rate});
        else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
            total = av_rescale(fmt->duration, rate, AV_TIME_BASE);
        return noErr;
    }

    // Sets the resampler up for the frame's layout, format and rate.
    bool SetUpResampler(const AVFrame* f)
    {
        AVChannelLayout inLayout{};
        if (f->ch_layout.nb_channels > 0) {
            if (av_channel_layout_copy(&inLayout, &f->ch_layout) < 0) return false;
        } else {
            av_channel_layout_default(&inLayout, codec->ch_layout.nb_channels);
        }
        if (inLayout.order == AV_CHANNEL_ORDER_UNSPEC) {
            const int n = inLayout.nb_channels;
            av_channel_layout_uninit(&inLayout);
            av_channel_layout_default(&inLayout, n);
        }
        const int inRate = f->sample_rate > 0 ? f->sample_rate : codec->sample_rate;
        if (inRate > kMaxSourceRate || inLayout.nb_channels > kMaxSourceChannels) {
            av_channel_layout_uninit(&inLayout);
            return false;
        }
        if (swr && swrFormat == f->format && swrRate == inRate &&
            av_channel_layout_compare(&swrLayout, &inLayout) == 0) {
            av_channel_layout_uninit(&inLayout);
            return true;
        }
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, channels);
        int err = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout,
                                      AVSampleFormat(f->format), inRate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (err < 0 || swr_init(swr) < 0) {
            swr_free(&swr);
            av_channel_layout_uninit(&inLayout);
            return false;
        }
        swrLayout = inLayout;  // takes over the layout's storage
        swrFormat = f->format;
        swrRate = inRate;
        return true;
    }

    // Converts one decoded frame (or, with null, what the resampler still
    // holds) into `pending`. False on a conversion failure.
    bool Convert(const AVFrame* f)
    {
        pending.clear();
        pendingPos = 0;
        if (f && !SetUpResampler(f)) return false;
        if (!swr) return true;
        const int inSamples = f ? f->nb_samples : 0;
        const int room = swr_get_out_samples(swr, inSamples);
        if (room < 0) return false;
        pending.resize(std::size_t(room) * std::size_t(channels));
        UInt8* outPlanes[1] = {reinterpret_cast<UInt8*>(pending.data())};
        const int got = swr_convert(swr, outPlanes, room, f ? const_cast<const UInt8**>(f->extended_data) : nullptr,
                                    inSamples);
        if (got < 0) {
            pending.clear();
            return false;
        }
        pending.resize(std::size_t(got) * std::size_t(channels));
        return true;
    }

    // Refills `pending`; false at the end of the sound.
    bool DecodeMore()
    {
        int packetErrors = 0;
        while (!ended) {
            if (!decoderDone) {
                int ret = avcodec_receive_frame(codec, frame);
                if (ret == 0) {
                    const bool ok = Convert(frame);
                    av_frame_unref(frame);
                    if (!ok) {
                        ended = true;
                        return false;
                    }
                    if (!pending.empty()) return true;
                    continue;
                }
                if (ret == AVERROR(EAGAIN) && !inputDone) {
                    ret = av_read_frame(fmt, packet);
                    if (ret < 0) {
                        inputDone = true;
                        avcodec_send_packet(codec, nullptr);  // drain the decoder
                        continue;
                    }
                    if (packet->stream_index == stream) {
                        ret = avcodec_send_packet(codec, packet);
                        if (ret < 0 && ret != AVERROR(EAGAIN) && ++packetErrors > kMaxPacketErrors) {
                            inputDone = true;
                            avcodec_send_packet(codec, nullptr);
                        } else if (ret >= 0) {
                            packetErrors = 0;
                        }
                    }
                    av_packet_unref(packet);
                    continue;
                }
                // The end of the decoder's frames, or an error that ends them.
                decoderDone = true;
            }
            // Whatever the resampler still holds, once.
            ended = true;
            if (Convert(nullptr) && !pending.empty()) return true;
        }
        return false;
    }

    SInt32 Read(SInt16* out, SInt32 frames)
    {
        SInt32 done = 0;
        while (done < frames) {
            const std::size_t available = (pending.size() - pendingPos) / std::size_t(channels);
            if (available == 0) {
                if (!DecodeMore()) break;
                continue;
            }
            const std::size_t n = std::min<std::size_t>(available, std::size_t(frames - done));
            std::memcpy(out + std::size_t(done) * std::size_t(channels), pending.data() + pendingPos,
                        n * std::size_t(channels) * sizeof(SInt16));
            pendingPos += n * std::size_t(channels);
            done += SInt32(n);
        }
        return done;
    }
};

std::int32_t OpenTrack(const char* path, void** out, MovieTrackInfo* info)
{
    *out = nullptr;
    auto* t = new (std::nothrow) Track;
    if (!t) return memFullErr;
    const OSErr err = t->Open(path);
    if (err != noErr) {
        delete t;
        return err;
    }
    *info = MovieTrackInfo{t->channels, t->rate, t->total};
    *out = t;
    return noErr;
}

std::int32_t ReadTrack(void* track, std::int16_t* out, std::int32_t frames)
{
    return track && out && frames > 0 ? static_cast<Track*>(track)->Read(out, frames) : 0;
}

void CloseTrack(void* track) { delete static_cast<Track*>(track); }

std::int32_t ProbeMovie(const char* path, MovieFileInfo* info)
{
    *info = MovieFileInfo{};
    AVFormatContext* fmt = nullptr;
    const int err = OpenContainer(&fmt, path);
    if (err < 0) return err == AVERROR(ENOMEM) ? memFullErr : invalidMovie;
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) info->durationMicros = fmt->duration;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVCodecParameters* par = fmt->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) info->hasSound = 1;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && !info->hasVideo) {
            info->hasVideo = 1;
            info->width = par->width;
            info->height = par->height;
        }
    }
    avformat_close_input(&fmt);
    return noErr;
}

// --- Pictures -------------------------------------------------------------------------

// An FFmpeg error as text.
std::string ErrorText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return text;
}

struct Video : Decoding {
    int width = 0;
    int height = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    SInt64 expected = 0;  // frames the container states, 0 when it says nothing
    SInt64 durationMicros = 0;

    SwsContext* sws = nullptr;
    AVRational timeBase{0, 1};
    SInt64 startTime = 0;    // in the stream's time base
    SInt64 frameMicros = 0;  // one frame's length at the stated rate, 0 when unknown
    SInt64 given = 0;        // frames handed out
    SInt64 lastMicros = -1;
    bool inputDone = false;    // the container has no more packets; the decoder was told
    bool ended = false;        // nothing more comes
    std::int32_t failure = 0;  // the error that ended the decoding
    std::string error;

    ~Video() { sws_freeContext(sws); }

    bool TooLarge(int w, int h) const { return w > maxWidth || h > maxHeight; }

    OSErr Open(const char* path)
    {
        int err = OpenContainer(&fmt, path);
        if (err < 0) return err == AVERROR(ENOMEM) ? memFullErr : invalidMovie;
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            const AVStream* st = fmt->streams[i];
            if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
                stream = int(i);
                break;
            }
        }
        if (stream < 0) return noVideoTrackErr;
        AVStream* st = fmt->streams[stream];
        width = st->codecpar->width;
        height = st->codecpar->height;
        if (width < 1 || height < 1) return invalidMovie;
        if (TooLarge(width, height)) return movieTooLargeErr;
        // Damage is an error, never a picture: checksums are checked and the
        // first fault ends the decoding.
        if (const OSErr e = OpenDecoder(AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE); e != noErr)
            return e;
        timeBase = st->time_base;
        if (timeBase.num <= 0 || timeBase.den <= 0) timeBase = AVRational{1, AV_TIME_BASE};
        startTime = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        expected = st->nb_frames > 0 ? st->nb_frames : 0;
        if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0)
            frameMicros = av_rescale(1000000, st->avg_frame_rate.den, st->avg_frame_rate.num);
        if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) durationMicros = fmt->duration;
        return noErr;
    }

    std::int32_t Fail(std::int32_t err, const std::string& why)
    {
        ended = true;
        failure = err;
        error = why;
        return err;
    }

    std::string FrameName() const { return "frame " + std::to_string(given + 1); }

    // Converts the decoded frame into out; 1, or the error that ends it all.
    std::int32_t Deliver(std::uint16_t* out, std::int64_t pixels, std::int64_t* timeMicros)
    {
        const int w = frame->width, h = frame->height;
        if (w < 1 || h < 1) return Fail(badMovieFrameErr, FrameName() + " has no picture");
        if (TooLarge(w, h))
            return Fail(movieTooLargeErr, FrameName() + " is " + std::to_string(w) + " x " + std::to_string(h) +
                                              " pixels, more than " + std::to_string(maxWidth) + " x " +
                                              std::to_string(maxHeight));
        if (frame->decode_error_flags || (frame->flags & AV_FRAME_FLAG_CORRUPT))
            return Fail(badMovieFrameErr, FrameName() + " is damaged");
        if (pixels < std::int64_t(width) * height) return Fail(paramErr, "no room for a frame");
        // A frame of another size than the stream's is fitted to it.
        sws = sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), width, height, AV_PIX_FMT_RGB555,
                                   SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
        if (!sws) return Fail(badMovieFrameErr, FrameName() + " has a picture format that cannot be converted");
        UInt8* planes[4] = {reinterpret_cast<UInt8*>(out), nullptr, nullptr, nullptr};
        const int strides[4] = {width * 2, 0, 0, 0};
        if (sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides) != height)
            return Fail(badMovieFrameErr, FrameName() + " cannot be converted");
        for (std::int64_t i = 0, n = std::int64_t(width) * height; i < n; ++i) out[i] &= 0x7FFF;

        const SInt64 ts = frame->best_effort_timestamp;
        SInt64 micros = 0;
        if (ts != AV_NOPTS_VALUE)
            micros = av_rescale_q(ts - startTime, timeBase, AVRational{1, 1000000});
        else if (lastMicros >= 0)
            micros = lastMicros + frameMicros;
        micros = std::max<SInt64>(micros, std::max<SInt64>(lastMicros, 0));
        lastMicros = micros;
        *timeMicros = micros;
        ++given;
        return 1;
    }

    std::int32_t Read(std::uint16_t* out, std::int64_t pixels, std::int64_t* timeMicros)
    {
        if (ended) return failure;
        for (;;) {
            int ret = avcodec_receive_frame(codec, frame);
            if (ret == 0) {
                const std::int32_t result = Deliver(out, pixels, timeMicros);
                av_frame_unref(frame);
                return result;
            }
            if (ret == AVERROR_EOF) {
                ended = true;
                if (expected > 0 && given < expected)
                    return Fail(badMovieFrameErr, "the movie ends after frame " + std::to_string(given) + " of " +
                                                      std::to_string(expected) + ": the file is cut short");
                return 0;
            }
            if (ret != AVERROR(EAGAIN) || inputDone)
                return Fail(badMovieFrameErr, FrameName() + " cannot be decoded (" + ErrorText(ret) + ")");
            ret = av_read_frame(fmt, packet);
            if (ret < 0) {
                if (ret != AVERROR_EOF)
                    return Fail(badMovieFrameErr, "the file cannot be read after frame " + std::to_string(given) +
                                                      " (" + ErrorText(ret) + ")");
                inputDone = true;
                avcodec_send_packet(codec, nullptr);  // drain the decoder
                continue;
            }
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            const bool cut = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
            ret = cut ? 0 : avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            if (cut) return Fail(badMovieFrameErr, FrameName() + " is cut short or damaged in the file");
            if (ret < 0 && ret != AVERROR(EAGAIN))
                return Fail(badMovieFrameErr, FrameName() + " cannot be decoded (" + ErrorText(ret) + ")");
        }
    }
};

std::int32_t OpenVideo(const char* path, std::int32_t maxWidth, std::int32_t maxHeight, void** out,
                       MovieVideoInfo* info)
{
    *out = nullptr;
    *info = MovieVideoInfo{};
    auto* v = new (std::nothrow) Video;
    if (!v) return memFullErr;
    v->maxWidth = maxWidth;
    v->maxHeight = maxHeight;
    const OSErr err = v->Open(path);
    if (err != noErr) {
        delete v;
        return err;
    }
    *info = MovieVideoInfo{v->width, v->height, v->expected, v->durationMicros};
    *out = v;
    return noErr;
}

std::int32_t ReadVideo(void* video, std::uint16_t* out, std::int64_t pixels, std::int64_t* timeMicros)
{
    if (!video || !out || !timeMicros) return paramErr;
    return static_cast<Video*>(video)->Read(out, pixels, timeMicros);
}

const char* VideoError(void* video)
{
    return video ? static_cast<Video*>(video)->error.c_str() : "";
}

void CloseVideo(void* video)
{
    delete static_cast<Video*>(video);
}

const MovieDecoderTable kTable{kMovieDecoderVersion, OpenTrack, ReadTrack, CloseTrack, ProbeMovie, OpenVideo, ReadVideo,
                               VideoError,           CloseVideo};

}  // namespace
}  // namespace mac

extern "C" __attribute__((visibility("default"))) const mac::MovieDecoderTable* HVMovieDecoderTable()
{
    return &mac::kTable;
}

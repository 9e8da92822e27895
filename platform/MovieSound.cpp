// Sound files through libsndfile, movie sound tracks through FFmpeg.
#include "platform/MovieSound.h"

#include <sndfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/Files.h"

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

bool IsRegularFile(const char* path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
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

}  // namespace

struct MovieSound::State {
    std::string path;
    int channels = 0;
    int rate = 0;
    SInt64 total = 0;
    SInt64 position = 0;
    bool totalExact = false;

    // libsndfile.
    SNDFILE* snd = nullptr;

    // FFmpeg.
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool inputDone = false;   // the container has no more packets; the decoder was told
    bool decoderDone = false; // the decoder has given its last frame
    bool ended = false;       // the resampler has been drained: nothing more comes
    // The resampler's input as last set up.
    AVChannelLayout swrLayout{};
    int swrFormat = -1;
    int swrRate = 0;
    std::vector<SInt16> pending;  // converted samples not yet handed out
    std::size_t pendingPos = 0;

    ~State() { CloseDecoders(); }

    void CloseDecoders()
    {
        if (snd) sf_close(snd);
        snd = nullptr;
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (fmt) avformat_close_input(&fmt);
        av_channel_layout_uninit(&swrLayout);
        swrFormat = -1;
        swrRate = 0;
        stream = -1;
        inputDone = decoderDone = ended = false;
        pending.clear();
        pendingPos = 0;
    }

    // --- libsndfile -------------------------------------------------------------------

    OSErr OpenSndfile()
    {
        // Ogg files go to FFmpeg: libsndfile's Ogg reader leaks what it
        // allocated when it refuses a damaged one.
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char magic[4] = {};
            const std::size_t n = std::fread(magic, 1, sizeof magic, f);
            std::fclose(f);
            if (n == sizeof magic && std::memcmp(magic, "OggS", 4) == 0) return invalidMovie;
        }
        SF_INFO info{};
        snd = sf_open(path.c_str(), SFM_READ, &info);
        if (!snd) return invalidMovie;
        if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.samplerate > kMaxRate) {
            // Left to FFmpeg, which mixes down and resamples.
            sf_close(snd);
            snd = nullptr;
            return invalidMovie;
        }
        channels = info.channels;
        rate = info.samplerate;
        total = info.frames > 0 ? info.frames : 0;
        totalExact = true;
        return noErr;
    }

    // --- FFmpeg -----------------------------------------------------------------------

    OSErr OpenFFmpeg()
    {
        int err = OpenContainer(&fmt, path.c_str());
        if (err < 0) return err == AVERROR(ENOMEM) ? memFullErr : invalidMovie;

        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
                stream = int(i);
                break;
            }
        }
        if (stream < 0) return noSoundTrackErr;
        AVStream* st = fmt->streams[stream];
        const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
        if (!decoder) return invalidMovie;
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!codec || !packet || !frame) return memFullErr;
        if (avcodec_parameters_to_context(codec, st->codecpar) < 0) return invalidMovie;
        if (avcodec_open2(codec, decoder, nullptr) < 0) return invalidMovie;

        const int inChannels = codec->ch_layout.nb_channels;
        const int inRate = codec->sample_rate;
        if (inChannels < 1 || inChannels > kMaxSourceChannels || inRate < 1 || inRate > kMaxSourceRate)
            return invalidMovie;
        channels = std::min(inChannels, 2);
        rate = inRate <= kMaxRate ? inRate : kFallbackRate;

        total = 0;
        totalExact = false;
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

    SInt32 ReadFFmpeg(SInt16* out, SInt32 frames)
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

    OSErr Open()
    {
        if (OpenSndfile() == noErr) return noErr;
        OSErr err = OpenFFmpeg();
        if (err != noErr) {
            CloseDecoders();
            return err;
        }
        return noErr;
    }
};

MovieSound::MovieSound() {}
MovieSound::~MovieSound() { Close(); }

OSErr MovieSound::Open(const char* path)
{
    Close();
    if (!IsRegularFile(path)) return fnfErr;
    auto* s = new (std::nothrow) State;
    if (!s) return memFullErr;
    s->path = path;
    OSErr err = s->Open();
    if (err != noErr) {
        delete s;
        return err;
    }
    if (s->fmt && s->total == 0) {
        // The container does not say how long it runs: count the frames once.
        std::vector<SInt16> scratch(4096 * std::size_t(s->channels));
        SInt64 n = 0;
        while (SInt32 got = s->ReadFFmpeg(scratch.data(), 4096)) n += got;
        s->CloseDecoders();
        if ((err = s->Open()) != noErr) {
            delete s;
            return err;
        }
        s->total = n;
        s->totalExact = true;
    }
    state = s;
    return noErr;
}

void MovieSound::Close()
{
    delete state;
    state = nullptr;
}

SInt16 MovieSound::Channels() const { return state ? SInt16(state->channels) : 0; }
SInt16 MovieSound::SampleSize() const { return state ? 16 : 0; }
UnsignedFixed MovieSound::Rate() const { return state ? UnsignedFixed(state->rate) << 16 : 0; }
SInt64 MovieSound::TotalFrames() const { return state ? std::max(state->total, state->position) : 0; }
SInt64 MovieSound::FramePosition() const { return state ? state->position : 0; }
const char* MovieSound::DecoderName() const { return !state ? "" : state->snd ? "sndfile" : "ffmpeg"; }

SInt32 MovieSound::Read(SInt16* out, SInt32 frames)
{
    if (!state || !out || frames <= 0) return 0;
    SInt32 got = 0;
    if (state->snd) {
        const sf_count_t n = sf_readf_short(state->snd, out, frames);
        got = n > 0 ? SInt32(std::min<sf_count_t>(n, frames)) : 0;
    } else {
        got = state->ReadFFmpeg(out, frames);
    }
    state->position += got;
    if (got < frames && !state->totalExact) {
        // The end: now the length is known.
        state->total = state->position;
        state->totalExact = true;
    }
    return got;
}

OSErr MovieSound::Rewind()
{
    if (!state) return paramErr;
    if (state->snd) {
        if (sf_seek(state->snd, 0, SEEK_SET) != 0) return ioErr;
        state->position = 0;
        return noErr;
    }
    // Seeking is not exact in every container: open the file again.
    const SInt64 total = state->total;
    const bool exact = state->totalExact;
    state->CloseDecoders();
    OSErr err = state->OpenFFmpeg();
    if (err != noErr) {
        Close();
        return err;
    }
    state->position = 0;
    state->total = total;
    state->totalExact = exact;
    return noErr;
}

// --- Movies ---------------------------------------------------------------------------

OSErr NewMovieFromFile(Movie* movie, const char* path)
{
    if (!movie) return paramErr;
    *movie = nullptr;
    if (!IsRegularFile(path)) return fnfErr;
    AVFormatContext* fmt = nullptr;
    int err = OpenContainer(&fmt, path);
    if (err < 0) return err == AVERROR(ENOMEM) ? memFullErr : invalidMovie;

    auto* m = new (std::nothrow) MovieRecord;
    if (!m) {
        avformat_close_input(&fmt);
        return memFullErr;
    }
    m->path = path;
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) m->durationMicros = fmt->duration;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVCodecParameters* par = fmt->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) m->hasSound = true;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && !m->hasVideo) {
            m->hasVideo = true;
            m->width = par->width;
            m->height = par->height;
        }
    }
    avformat_close_input(&fmt);
    if (!m->hasVideo && !m->hasSound) {
        delete m;
        return invalidMovie;
    }
    *movie = m;
    return noErr;
}

void DisposeMovie(Movie movie) { delete movie; }

}  // namespace mac

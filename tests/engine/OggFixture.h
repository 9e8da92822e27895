// Ogg Vorbis files made in the tests with libvorbisenc, other sound files
// (AIFF, WAVE) made with libsndfile, and a helper to cut a file short. The stream serial number is fixed, so the same call always
// writes the same bytes.
#pragma once

#include <sndfile.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace oggtest {

enum class Wave { kSine, kRamp };

// The sample value in -1..1 of frame `i` of channel `ch`: a 440 Hz sine (the
// second channel a fifth above, so the channels differ), or a saw ramp that
// climbs from -1 to 1 over 1000 frames and starts again.
inline float WaveSample(Wave wave, long i, int ch, long rate)
{
    if (wave == Wave::kRamp) {
        const long period = 1000;
        const float v = float(i % period) / float(period) * 2.0f - 1.0f;
        return ch == 0 ? v : -v;
    }
    const double freq = ch == 0 ? 440.0 : 660.0;
    return float(0.5 * std::sin(2.0 * 3.14159265358979323846 * freq * double(i) / double(rate)));
}

// Writes an Ogg Vorbis file of `frames` frames of `channels` channels at
// `rate` Hz. Returns false (leaving no promise about the file) on failure.
inline bool WriteOggFile(const std::string& path, long frames, int channels, long rate, Wave wave = Wave::kSine,
                         int serial = 0x47483301)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    bool ok = true;
    ogg_page og;
    ogg_packet op;
    auto writePage = [&](const ogg_page& page) {
        if (std::fwrite(page.header, 1, size_t(page.header_len), f) != size_t(page.header_len) ||
            std::fwrite(page.body, 1, size_t(page.body_len), f) != size_t(page.body_len))
            ok = false;
    };

    {
        ogg_packet header, headerComm, headerCode;
        vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &headerComm);
        ogg_stream_packetin(&os, &headerCode);
        while (ogg_stream_flush(&os, &og) != 0) writePage(og);
    }

    const long chunk = 1024;
    long done = 0;
    bool eos = false;
    while (!eos) {
        const long n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = WaveSample(wave, done + i, c, rate);
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n <= 0 && !eos) {
            // Everything analysed: push out whatever the stream still holds.
            while (ogg_stream_flush(&os, &og) != 0) writePage(og);
            eos = true;
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

// Writes `samples` (interleaved, signed 16-bit) as a sound file through
// libsndfile; `format` is e.g. SF_FORMAT_AIFF | SF_FORMAT_PCM_16.
inline bool WriteSoundFile(const std::string& path, int format, int channels, int rate,
                           const std::vector<short>& samples)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool ok = sf_writef_short(f, samples.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
}

// Interleaved 16-bit samples of `frames` frames whose values tell frame and
// channel apart: frame i of channel c is (i * 37 + c * 1001) wrapped to 16 bits.
inline std::vector<short> NumberedSamples(long frames, int channels)
{
    std::vector<short> v(std::size_t(frames) * std::size_t(channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) v[std::size_t(i) * std::size_t(channels) + std::size_t(c)] = short(i * 37 + c * 1001);
    return v;
}

// Cuts the file at `path` to `size` bytes (a download stopped short).
inline bool TruncateFile(const std::string& path, std::uintmax_t size)
{
    std::error_code ec;
    std::filesystem::resize_file(path, size, ec);
    return !ec;
}

// The size in bytes of the file at `path`, 0 when it cannot be read.
inline std::uintmax_t FileSize(const std::string& path)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

}  // namespace oggtest

// Drives the sound-file decoders with arbitrary bytes written as a file: the
// engine's decodable sound (Ogg Vorbis first, then the movie-sound decoder)
// and the movie-sound decoder on its own. Whatever opens must decode to an
// end without writing past the buffers it is given; a broken check traps.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sound/SoundAndMusic.h"
#include "platform/MovieSound.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// One scratch folder for the whole run.
const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/gh3-fuzz-soundfile-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        std::atexit([] { rmdir(Folder().c_str()); });
        return std::string(made);
    }();
    return folder;
}

constexpr int kGuard = 64;
constexpr long kMaxBytes = 1L << 22;  // decoded per input, so a huge stated length stays quick

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18)) return 0;
    const std::string path = Folder() + "/input";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    {
        CompressedSound sound;
        if (sound.Load("input", Folder().c_str())) {
            Check(sound.Format() == 1 || sound.Format() == 2);
            Check(sound.Channels() == 1 || sound.Channels() == 2);
            Check(sound.Length() >= 0);
            std::vector<uint8_t> buffer(4099 + kGuard, 0xA5);
            long total = 0;
            for (;;) {
                const SInt32 got = sound.GetNextBuffer(buffer.data(), 4099);
                Check(got >= 0 && got <= 4099);
                if (got == 0 || (total += got) > kMaxBytes) break;
            }
            for (int i = 0; i < kGuard; ++i) Check(buffer[4099 + std::size_t(i)] == 0xA5);
            sound.Reset();
            Check(sound.GetNextBuffer(buffer.data(), 4099) >= 0);
        }
    }
    {
        mac::MovieSound movie;
        if (movie.Open(path.c_str()) == mac::noErr) {
            const int channels = movie.Channels();
            Check(channels == 1 || channels == 2);
            std::vector<SInt16> buffer(std::size_t(333 * channels) + kGuard, 0x5A5A);
            long total = 0;
            for (;;) {
                const SInt32 got = movie.Read(buffer.data(), 333);
                Check(got >= 0 && got <= 333);
                if (got == 0 || (total += got) > kMaxBytes / 4) break;
            }
            for (int i = 0; i < kGuard; ++i) Check(buffer[std::size_t(333 * channels + i)] == 0x5A5A);
        }
    }
    std::remove(path.c_str());
    return 0;
}

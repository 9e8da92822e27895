// Decodable sound files: Ogg Vorbis through vorbisfile, everything else through
// the platform's movie-sound decoder; and the small loaders built on them.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Alerts.h"
#include "engine/core/Appl.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/MovieSound.h"
#include "platform/OSUtils.h"

namespace {

constexpr int kOggReadBytes = 1024;     // each ov_read asks for this much
constexpr int kMaxOggHoles = 64;        // gaps in the stream skipped in one call
constexpr SInt32 kDecodeBufferSize = 16384;

// The POSIX path of `relative` (a Mac Roman path with '/' between names)
// inside `folder`, each name looked up as the file layer looks names up
// (ignoring case, as the game's data expects). Refused: no folder, an empty
// or absolute path, any ".." name (so that a path read from data never
// leaves its folder) and names the file layer refuses. The file need not
// exist; its folders must. `exists` tells whether it does.
bool PathInFolder(const char* folder, const char* relative, std::string* out, bool* exists = nullptr)
{
    if (!folder || !folder[0] || !relative || !relative[0] || relative[0] == '/') return false;
    const std::string text = relative;
    std::string path = folder;
    bool found = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        const bool last = end == text.size();
        start = end + 1;
        if (name.empty() || name == ".") {
            if (last) return false;  // the path must end in a name
            continue;
        }
        if (name == ".." || name.size() > 255) return false;
        Str255 macName;
        macName[0] = UInt8(name.size());
        std::memcpy(macName + 1, name.data(), name.size());
        std::string entry;
        const OSErr err = mac::FindPathInFolder(path.c_str(), macName, &entry);
        found = err == mac::noErr;
        if (!found && (err != mac::fnfErr || !last)) return false;
        path = entry;
    }
    *out = path;
    if (exists) *exists = found;
    return true;
}

// A C string as a length-prefixed one, cut at 255 characters (or at `stop`).
void ToPString(const char* s, unsigned char* out, char stop = '\0')
{
    std::size_t n = 0;
    while (s && s[n] && s[n] != stop && n < 255) ++n;
    out[0] = UInt8(n);
    if (n) std::memcpy(out + 1, s, n);
}

SInt32 ClampBytes(SInt64 bytes)
{
    if (bytes <= 0) return 0;
    return SInt32(std::min<SInt64>(bytes, std::numeric_limits<SInt32>::max()));
}

}  // namespace

bool SoundFileThere(const char* path, const char* folder)
{
    std::string full;
    bool exists = false;
    return PathInFolder(folder ? folder : soundsFoldURL, path, &full, &exists) && exists;
}

CompressedSound::CompressedSound() {}
CompressedSound::~CompressedSound() { Dispose(); }

UInt8 CompressedSound::Load(const char* path, const char* folder)
{
    Dispose();
    std::string full;
    if (!PathInFolder(folder ? folder : soundsFoldURL, path, &full)) return 0;

    // A sound file libsndfile reads (AIFF, as every effect of the game) is
    // opened once and taken at once. Ogg files it leaves alone.
    movie = new (std::nothrow) mac::MovieSound;
    if (movie && movie->OpenSoundFile(full.c_str()) == mac::noErr) {
        TakeMovie();
        return 1;
    }
    delete movie;
    movie = nullptr;

    file = std::fopen(full.c_str(), "rb");
    if (!file) return 0;

    // Ogg Vorbis next. Once ov_test has taken the file, ov_clear closes it;
    // when either call fails vorbisfile leaves the file to us.
    vorbis = new (std::nothrow) OggVorbis_File;
    if (vorbis && ov_test(file, vorbis, nullptr, 0) == 0) {
        if (ov_test_open(vorbis) == 0) {
            info = ov_info(vorbis, -1);
            // Rates that a 16.16 rate cannot hold and more than two channels
            // go to the movie decoder, which converts them.
            if (info && info->channels >= 1 && info->channels <= 2 && info->rate >= 1 && info->rate <= 65535) {
                format = 2;
                return 1;
            }
            ov_clear(vorbis);
            file = nullptr;
        }
    }
    if (file) std::fclose(file);
    file = nullptr;
    info = nullptr;
    delete vorbis;
    vorbis = nullptr;

    // Any other sound or movie file.
    movie = new (std::nothrow) mac::MovieSound;
    if (!movie || movie->Open(full.c_str()) != mac::noErr) {
        Dispose();
        return 0;
    }
    TakeMovie();
    return 1;
}

void CompressedSound::TakeMovie()
{
    movieChannels = movie->Channels();
    movieSampleSize = movie->SampleSize();
    movieRate = movie->Rate();
    inputSamplesPerRead = kDecodeBufferSize / movieChannels / (movieSampleSize / 8);
    format = 1;
}

SInt32 CompressedSound::GetNextBuffer(void* out, int size)
{
    if (!out || size <= 0) return 0;
    char* dst = static_cast<char*>(out);
    SInt32 n = 0;
    if (format == 2) {
        constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
        int holes = 0;
        while (size - n >= kOggReadBytes) {
            int section = 0;
            const long got = ov_read(vorbis, dst + n, kOggReadBytes, bigEndian, 2, 1, &section);
            if (got > 0) {
                n += SInt32(got);
            } else if (got == OV_HOLE && ++holes <= kMaxOggHoles) {
                continue;  // a gap in the data: decoding goes on after it
            } else {
                break;
            }
        }
    } else if (format == 1) {
        // Whole frames only, and never more than `size` bytes.
        const SInt32 frameBytes = movieChannels * (movieSampleSize / 8);
        const SInt32 framesPerRead = std::min(inputSamplesPerRead, kDecodeBufferSize / frameBytes);
        SInt16 scratch[kDecodeBufferSize / 2];
        while (size - n >= frameBytes) {
            const SInt32 want = std::min((size - n) / frameBytes, framesPerRead);
            // Straight into `out` where it is aligned for samples (an odd
            // frame size moves the place along by single bytes).
            const bool aligned = reinterpret_cast<std::uintptr_t>(dst + n) % alignof(SInt16) == 0;
            const SInt32 got = movie->Read(aligned ? reinterpret_cast<SInt16*>(dst + n) : scratch, want);
            if (got <= 0) break;
            if (!aligned) std::memcpy(dst + n, scratch, std::size_t(got) * std::size_t(frameBytes));
            n += got * frameBytes;
        }
    }
    return n;
}

SInt16 CompressedSound::Channels() const
{
    if (format == 2) return SInt16(info->channels);
    if (format == 1) return movieChannels;
    return 0;
}

UInt32 CompressedSound::Rate() const
{
    if (format == 2) return UInt32(info->rate) << 16;
    if (format == 1) return movieRate;
    return 0;
}

SInt32 CompressedSound::GetBufferSize() const { return format == 1 || format == 2 ? kDecodeBufferSize : 0; }

SInt32 CompressedSound::Position()
{
    if (format == 2) return ClampBytes(SInt64(ov_pcm_tell(vorbis)) * info->channels * 2);
    if (format == 1) return ClampBytes(movie->FramePosition() * movieChannels * (movieSampleSize / 8));
    return 0;
}

SInt32 CompressedSound::Length()
{
    if (format == 2) return ClampBytes(SInt64(ov_pcm_total(vorbis, -1)) * info->channels * 2);
    if (format == 1) return ClampBytes(movie->TotalFrames() * movieChannels * (movieSampleSize / 8));
    return 0;
}

void CompressedSound::Reset()
{
    if (format == 2) {
        // vorbisfile's lapping seek copies a negative length on a stream that
        // holds no samples; the plain seek is safe there.
        if (ov_pcm_total(vorbis, -1) > 0)
            ov_raw_seek_lap(vorbis, 0);
        else
            ov_raw_seek(vorbis, 0);
    }
    if (format == 1) movie->Rewind();
}

void CompressedSound::Dispose()
{
    if (vorbis) {
        if (format == 2) ov_clear(vorbis);  // closes the file
        delete vorbis;
        vorbis = nullptr;
    }
    file = nullptr;
    info = nullptr;
    delete movie;
    movie = nullptr;
    movieChannels = movieSampleSize = 0;
    movieRate = 0;
    inputSamplesPerRead = 0;
    format = 0;
}

OSErr BuildSoundHandle(Handle* out, SInt16 channels, mac::Fixed rate, SInt16 sampleSize, SInt16 baseNote,
                       const void* data, UInt32 bytes)
{
    if (!out) return mac::paramErr;
    *out = nullptr;

    // Measure the header in a scratch block.
    SInt16 headerLen = 0;
    Handle probe = mac::NewHandleClear(100);
    if (!probe) return mac::memFullErr;
    OSErr err = mac::SetupSndHeader(probe, channels, UInt32(rate), sampleSize, mac::FourCC("NONE"), baseNote, 0,
                                    &headerLen);
    mac::DisposeHandle(probe);
    if (err != mac::noErr) return err;

    const UInt64 total = UInt64(UInt32(headerLen)) + bytes;
    if (total > UInt64(std::numeric_limits<mac::Size>::max())) return mac::memFullErr;
    Handle h = mac::NewHandleClear(mac::Size(total));
    if (!h) return mac::memFullErr;
    err = mac::SetupSndHeader(h, channels, UInt32(rate), sampleSize, mac::FourCC("NONE"), baseNote, bytes, &headerLen);
    if (err != mac::noErr) {
        mac::DisposeHandle(h);
        return err;
    }
    if (data && bytes) mac::BlockMoveData(data, *h + headerLen, mac::Size(bytes));
    *out = h;
    return mac::noErr;
}

OSErr LoadMovieFile(mac::Movie* movie, const char* name)
{
    if (!movie) return mac::paramErr;
    *movie = nullptr;
    if (!musicFoldURL[0]) return mac::fnfErr;  // no music folder: nothing to find
    std::string full;
    bool exists = false;
    if (!PathInFolder(musicFoldURL, name, &full, &exists) || !exists) {
        Str255 shown;
        ToPString(name, shown, '.');
        ParamText_(shown, nullptr, nullptr, nullptr);
        ErrorDialog("Unable to locate the music file \"^0\"."_p, "LoadMusicFile()"_p, 0, 1);
        return mac::fnfErr;
    }
    return mac::NewMovieFromFile(movie, full.c_str());
}

OSErr LoadFileData(FileClass* file, Handle* out)
{
    if (!file) {
        ErrorDialog("The import text file is \"nil.\""_p, "LoadFileData()"_p, 0, 1);
        return mac::paramErr;
    }
    if (!file->open) {
        ErrorDialog("The import text file is closed."_p, "LoadFileData()"_p, 0, 1);
        return mac::fnOpnErr;
    }
    if (!out) return mac::paramErr;
    SInt32 length = 0;
    OSErr err = mac::GetEOF(file->refNum, &length);
    if (err != mac::noErr) return err;
    err = mac::SetFPos(file->refNum, mac::fsFromStart, 0);
    if (err != mac::noErr) return err;
    *out = mac::NewHandle(length);
    if (!*out) return mac::memFullErr;
    mac::HLock(*out);
    SInt32 count = length;
    return mac::FSRead(file->refNum, &count, **out);
}

// Sound files through libsndfile; movie sound tracks through FFmpeg, in the
// movie decoder module (platform/MovieDecoder.h), loaded the first time a
// file that libsndfile does not read is opened.
#include "platform/MovieSound.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MovieDecoder.h"

namespace mac {

namespace {

constexpr int kMaxRate = 65535;  // what a 16.16 rate holds

bool IsRegularFile(const char* path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of the running program, "" when /proc does not say.
std::string ProgramFolder()
{
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "";
    std::string path(buffer.data(), std::size_t(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool gDecoderLoaded = false;

struct DecoderModule {
    const MovieDecoderTable* table = nullptr;
    std::string error;
};

// Loads the module from `path` (kept for the rest of the run).
bool LoadDecoder(const std::string& path, DecoderModule& module)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        module.error = why ? why : path + ": cannot be loaded";
        return false;
    }
    auto entry = reinterpret_cast<MovieDecoderEntry>(dlsym(handle, kMovieDecoderEntry));
    const MovieDecoderTable* table = entry ? entry() : nullptr;
    if (!table || table->version != kMovieDecoderVersion) {
        module.error = path + ": not a movie decoder of this program's version";
        dlclose(handle);
        return false;
    }
    module.table = table;
    gDecoderLoaded = true;
    return true;
}

DecoderModule& Decoder()
{
    static DecoderModule module;
    static std::once_flag once;
    std::call_once(once, [] {
        // Beside the program; a program of the build tree that is not the
        // game (a test, a benchmark) finds it where the build made it.
        std::vector<std::string> places;
        const std::string folder = ProgramFolder();
        if (!folder.empty()) places.push_back(folder + "/" + kMovieDecoderFile);
#ifdef HV_MOVIE_DECODER_BUILT
        places.push_back(HV_MOVIE_DECODER_BUILT);
#endif
        for (const std::string& place : places) {
            if (access(place.c_str(), F_OK) != 0) continue;
            if (LoadDecoder(place, module)) return;
            break;
        }
        if (module.error.empty())
            module.error = std::string("the movie decoder ") + kMovieDecoderFile + " is not beside the program" +
                           (folder.empty() ? std::string() : " (in " + folder + ")");
        std::fprintf(stderr, "%s: movie sound tracks cannot be played\n", module.error.c_str());
    });
    return module;
}

}  // namespace

bool MovieDecoderLoaded() { return gDecoderLoaded; }

struct MovieSound::State {
    std::string path;
    int channels = 0;
    int rate = 0;
    SInt64 total = 0;
    SInt64 position = 0;
    bool totalExact = false;

    // libsndfile, reading from the file's one descriptor.
    SNDFILE* snd = nullptr;
    int fd = -1;

    // The movie decoder's track.
    const MovieDecoderTable* decoder = nullptr;
    void* track = nullptr;

    ~State() { CloseDecoders(); }

    void CloseDecoders()
    {
        if (snd) sf_close(snd);
        snd = nullptr;
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (track) decoder->closeTrack(track);
        track = nullptr;
    }

    OSErr OpenSndfile()
    {
        // The file is opened once: its first bytes are read through the
        // descriptor libsndfile then reads from (without moving its offset).
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return invalidMovie;
        // Ogg files go to FFmpeg: libsndfile's Ogg reader leaks what it
        // allocated when it refuses a damaged one.
        char magic[4] = {};
        if (pread(fd, magic, sizeof magic, 0) == ssize_t(sizeof magic) && std::memcmp(magic, "OggS", 4) == 0) {
            CloseDecoders();
            return invalidMovie;
        }
        SF_INFO info{};
        snd = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
        if (!snd) {
            CloseDecoders();
            return invalidMovie;
        }
        if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.samplerate > kMaxRate) {
            // Left to FFmpeg, which mixes down and resamples.
            CloseDecoders();
            return invalidMovie;
        }
        channels = info.channels;
        rate = info.samplerate;
        total = info.frames > 0 ? info.frames : 0;
        totalExact = true;
        return noErr;
    }

    OSErr OpenTrack()
    {
        if (!decoder) decoder = Decoder().table;
        if (!decoder) return movieDecoderMissingErr;
        MovieTrackInfo info{};
        const OSErr err = OSErr(decoder->openTrack(path.c_str(), &track, &info));
        if (err != noErr) {
            track = nullptr;
            return err;
        }
        channels = info.channels;
        rate = info.rate;
        total = info.total;
        totalExact = false;
        return noErr;
    }

    SInt32 ReadTrack(SInt16* out, SInt32 frames) { return track ? decoder->readTrack(track, out, frames) : 0; }

    // libsndfile's files, then (when asked) the movie decoder's.
    OSErr Open(bool movieDecoder)
    {
        if (OpenSndfile() == noErr) return noErr;
        if (!movieDecoder) return invalidMovie;
        OSErr err = OpenTrack();
        if (err != noErr) {
            CloseDecoders();
            return err;
        }
        return noErr;
    }
};

MovieSound::MovieSound() {}
MovieSound::~MovieSound() { Close(); }

OSErr MovieSound::Open(const char* path) { return OpenWith(path, true); }

OSErr MovieSound::OpenSoundFile(const char* path) { return OpenWith(path, false); }

OSErr MovieSound::OpenWith(const char* path, bool movieDecoder)
{
    Close();
    if (!IsRegularFile(path)) return fnfErr;
    auto* s = new (std::nothrow) State;
    if (!s) return memFullErr;
    s->path = path;
    OSErr err = s->Open(movieDecoder);
    if (err != noErr) {
        delete s;
        return err;
    }
    if (s->track && s->total == 0) {
        // The container does not say how long it runs: count the frames once.
        std::vector<SInt16> scratch(4096 * std::size_t(s->channels));
        SInt64 n = 0;
        while (SInt32 got = s->ReadTrack(scratch.data(), 4096)) n += got;
        s->CloseDecoders();
        if ((err = s->Open(true)) != noErr) {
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
        got = state->ReadTrack(out, frames);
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
    OSErr err = state->OpenTrack();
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
    const MovieDecoderTable* decoder = Decoder().table;
    if (!decoder) return movieDecoderMissingErr;
    MovieFileInfo info{};
    const OSErr err = OSErr(decoder->probeMovie(path, &info));
    if (err != noErr) return err;
    if (!info.hasVideo && !info.hasSound) return invalidMovie;
    auto* m = new (std::nothrow) MovieRecord;
    if (!m) return memFullErr;
    m->path = path;
    m->durationMicros = info.durationMicros;
    m->hasVideo = info.hasVideo != 0;
    m->hasSound = info.hasSound != 0;
    m->width = info.width;
    m->height = info.height;
    *movie = m;
    return noErr;
}

void DisposeMovie(Movie movie) { delete movie; }

// --- Movie pictures -------------------------------------------------------------------

MovieFrames::~MovieFrames()
{
    Close();
}

OSErr MovieFrames::Open(const char* path, SInt32 maxWidth, SInt32 maxHeight)
{
    Close();
    if (!IsRegularFile(path)) return fnfErr;
    if (maxWidth < 1 || maxHeight < 1) return paramErr;
    decoder = Decoder().table;
    if (!decoder) return movieDecoderMissingErr;
    MovieVideoInfo info{};
    const OSErr err = OSErr(decoder->openVideo(path, maxWidth, maxHeight, &video, &info));
    if (err != noErr) {
        video = nullptr;
        return err;
    }
    width = info.width;
    height = info.height;
    stated = info.frames;
    duration = info.durationMicros;
    try {
        pixels.assign(std::size_t(width) * std::size_t(height), 0);
    } catch (const std::bad_alloc&) {
        Close();
        return memFullErr;
    }
    return noErr;
}

void MovieFrames::Close()
{
    if (video) decoder->closeVideo(video);
    video = nullptr;
    width = height = 0;
    stated = duration = time = framesRead = 0;
    pixels.clear();
    pixels.shrink_to_fit();
    error.clear();
}

OSErr MovieFrames::NextFrame()
{
    if (!video) return paramErr;
    std::int64_t micros = 0;
    const std::int32_t got = decoder->readVideo(video, pixels.data(), std::int64_t(pixels.size()), &micros);
    if (got == 1) {
        time = micros;
        ++framesRead;
        return noErr;
    }
    if (got == 0) return eofErr;
    error = decoder->videoError(video);
    return OSErr(got);
}

}  // namespace mac

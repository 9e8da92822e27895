// The movie decoder: FFmpeg behind a small module of its own ("hvmovie.so",
// built from platform/movie/MovieDecoder.cpp), which platform/MovieSound
// loads the first time it needs it, so that a run which never plays a movie
// sound track never loads FFmpeg and the hundred-odd libraries it brings.
//
// The module and the program meet only through this table of plain C
// functions, found by the one exported name kMovieDecoderEntry. A module whose
// table has another version is refused.
#pragma once

#include <cstdint>

namespace mac {

constexpr std::int32_t kMovieDecoderVersion = 1;
constexpr const char* kMovieDecoderFile = "hvmovie.so";
constexpr const char* kMovieDecoderEntry = "HVMovieDecoderTable";

// What an opened sound track gives: signed 16-bit samples, channels
// interleaved, `channels` 1 or 2 at `rate` Hz (at most 65535). `total` is the
// frame count the container states (0 when it says nothing).
struct MovieTrackInfo {
    std::int32_t channels;
    std::int32_t rate;
    std::int64_t total;
};

// What a movie file holds (NewMovieFromFile).
struct MovieFileInfo {
    std::int64_t durationMicros;  // 0 when the file does not say
    std::int32_t hasVideo;
    std::int32_t hasSound;
    std::int32_t width;  // of the first video stream
    std::int32_t height;
};

struct MovieDecoderTable {
    std::int32_t version;  // kMovieDecoderVersion
    // Opens the first audio stream of the file at the POSIX path (read through
    // the file protocol only). 0 with *track set; else invalidMovie,
    // noSoundTrackErr or memFullErr (platform/MovieSound.h) with *track null.
    std::int32_t (*openTrack)(const char* path, void** track, MovieTrackInfo* info);
    // Decodes at most `frames` frames into out; the frames given, 0 at the
    // end or at an error that ends the decoding.
    std::int32_t (*readTrack)(void* track, std::int16_t* out, std::int32_t frames);
    // Null does nothing.
    void (*closeTrack)(void* track);
    // 0 with *info filled, invalidMovie or memFullErr.
    std::int32_t (*probeMovie)(const char* path, MovieFileInfo* info);
};

// The module's one exported function.
using MovieDecoderEntry = const MovieDecoderTable* (*)();

}  // namespace mac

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

constexpr std::int32_t kMovieDecoderVersion = 2;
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

// What an opened picture track gives: frames of width x height pixels
// (within the bounds given to openVideo), 16-bit x-5-5-5 in host byte order,
// top row first. `frames` is the frame count the container states (0 when it
// says nothing).
struct MovieVideoInfo {
    std::int32_t width;
    std::int32_t height;
    std::int64_t frames;
    std::int64_t durationMicros;  // 0 when the file does not say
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
    // Opens the first video stream of the file at the POSIX path (the file
    // protocol only). 0 with *video set; else invalidMovie, noVideoTrackErr,
    // movieTooLargeErr (a frame beyond maxWidth x maxHeight) or memFullErr
    // (platform/MovieSound.h) with *video null.
    std::int32_t (*openVideo)(const char* path, std::int32_t maxWidth, std::int32_t maxHeight, void** video,
                              MovieVideoInfo* info);
    // Decodes the next frame into out (room for `pixels` pixels, at least
    // width x height) and its time in microseconds from the start. 1 with a
    // frame, 0 at the end, or an error (badMovieFrameErr, movieTooLargeErr,
    // memFullErr) after which no frame comes; videoError then says why.
    std::int32_t (*readVideo)(void* video, std::uint16_t* out, std::int64_t pixels, std::int64_t* timeMicros);
    // What ended the decoding, "" when nothing did; valid until the next call.
    const char* (*videoError)(void* video);
    // Null does nothing.
    void (*closeVideo)(void* video);
};

// The module's one exported function.
using MovieDecoderEntry = const MovieDecoderTable* (*)();

}  // namespace mac

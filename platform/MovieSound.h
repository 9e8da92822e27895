// Decoding the sound of any sound or movie file: the engine's second road to
// sampled sound after Ogg Vorbis (which vorbisfile decodes in the engine).
//
// A MovieSound opens a file that libsndfile reads (AIFF first of all, WAVE,
// FLAC and their kin) and, failing that, the first audio stream of any file
// FFmpeg opens (a movie's sound track, MP3 ...). Either way it hands out
// signed 16-bit samples in host byte order, channels interleaved, at the
// file's own rate and channel count, except that a source of more than two
// channels is mixed down to stereo and one above 65535 Hz (which a 16.16 rate
// cannot hold) is resampled to 44100 Hz.
//
// Damaged files are refused or end early: every failure is an error code or
// the end of the samples, never a read outside the file.
//
// FFmpeg lives in the movie decoder module, "hvmovie.so" beside the program
// (platform/MovieDecoder.h), loaded the first time a file that libsndfile
// does not read is opened (or a movie is). Without it such files get
// movieDecoderMissingErr, and the reason is written to stderr once.
//
// A Movie is an opened movie file (for the front end's logo movie): what it
// holds and how long it runs. MovieFrames reads its pictures, one frame at a
// time with its time, as 16-bit x-5-5-5 pixels (0x7FFF white), through the
// same module. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/MacTypes.h"
#include "platform/SoundResources.h"

namespace mac {

struct MovieDecoderTable;

// No file of that name, or it cannot be read: fnfErr (platform/Files.h).
// The file is no sound or movie we can decode.
constexpr OSErr invalidMovie = -2010;
// A movie without a sound track, given to MovieSound.
constexpr OSErr noSoundTrackErr = -2041;
// The movie decoder module is missing or cannot be loaded.
constexpr OSErr movieDecoderMissingErr = -2012;
// A movie without a picture track, given to MovieFrames.
constexpr OSErr noVideoTrackErr = -2042;
// A frame larger than the bounds MovieFrames was opened with.
constexpr OSErr movieTooLargeErr = -2043;
// A frame that cannot be decoded: the file is damaged or cut short.
constexpr OSErr badMovieFrameErr = -2044;

// Whether the movie decoder module (and with it FFmpeg) has been loaded.
bool MovieDecoderLoaded();

struct MovieSound {
public:
    MovieSound();
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Opens the file at the POSIX path, closing what was open. noErr; fnfErr
    // (missing or unreadable), invalidMovie (not a file we decode),
    // noSoundTrackErr (no audio stream), memFullErr. A failure leaves it closed.
    OSErr Open(const char* path);
    // The same for the files libsndfile reads only: anything else is
    // invalidMovie, and the movie decoder is never loaded.
    OSErr OpenSoundFile(const char* path);
    void Close();
    bool IsOpen() const { return state != nullptr; }

    SInt16 Channels() const;         // 1 or 2; 0 while closed
    SInt16 SampleSize() const;       // 16; 0 while closed
    UnsignedFixed Rate() const;      // 16.16; 0 while closed
    // Frames in the file: exact for libsndfile's files; for FFmpeg's, what the
    // container says (counted by decoding when it says nothing), made exact
    // once the end has been reached.
    SInt64 TotalFrames() const;
    SInt64 FramePosition() const;    // frames handed out since the start
    // Reads at most `frames` frames into out (frames x Channels() samples);
    // the frames read, 0 at the end (or at an error that ends the decoding).
    SInt32 Read(SInt16* out, SInt32 frames);
    // Back to the first frame.
    OSErr Rewind();
    // "sndfile" or "ffmpeg" while open, for diagnostics and tests; "" closed.
    const char* DecoderName() const;

    struct State;

private:
    OSErr OpenWith(const char* path, bool movieDecoder);
    State* state = nullptr;
};

// An opened movie: what NewMovieFromFile found in the file.
struct MovieRecord {
    std::string path;
    SInt64 durationMicros = 0;  // 0 when the file does not say
    bool hasVideo = false;
    bool hasSound = false;
    SInt32 width = 0;  // of the first video stream
    SInt32 height = 0;
};
using Movie = MovieRecord*;

// Opens the movie file at the POSIX path: noErr with *movie set, fnfErr,
// invalidMovie (not a movie FFmpeg reads, or one without any video or sound
// stream) or memFullErr with *movie null.
OSErr NewMovieFromFile(Movie* movie, const char* path);
void DisposeMovie(Movie movie);

// The pictures of a movie's first video stream, frame by frame. Every frame
// is bounded: a movie whose frames are larger than the bounds given to Open is
// refused, and the first frame that cannot be decoded (a damaged or cut short
// file) ends the frames with an error that Error() explains; no picture of a
// damaged frame is ever handed out.
class MovieFrames {
public:
    // The bounds when none are given: far more than any screen shows.
    static constexpr SInt32 kMaxWidth = 1920;
    static constexpr SInt32 kMaxHeight = 1080;

    MovieFrames() = default;
    ~MovieFrames();
    MovieFrames(const MovieFrames&) = delete;
    MovieFrames& operator=(const MovieFrames&) = delete;

    // Opens the file at the POSIX path, closing what was open. noErr; fnfErr,
    // invalidMovie, noVideoTrackErr, movieTooLargeErr, memFullErr or
    // movieDecoderMissingErr, which leave it closed.
    OSErr Open(const char* path, SInt32 maxWidth = kMaxWidth, SInt32 maxHeight = kMaxHeight);
    void Close();
    bool IsOpen() const { return video != nullptr; }

    SInt32 Width() const { return width; }  // 0 while closed
    SInt32 Height() const { return height; }
    SInt64 StatedFrames() const { return stated; }  // what the file says, 0 when it says nothing
    SInt64 DurationMicros() const { return duration; }

    // Decodes the next frame: noErr with Pixels() and TimeMicros() set; eofErr
    // after the last one; badMovieFrameErr, movieTooLargeErr or memFullErr at
    // the frame that ends the decoding (and at every call after it), with
    // Error() saying why. paramErr while closed.
    OSErr NextFrame();
    // Width() x Height() pixels, top row first, of the last frame NextFrame
    // gave; its time in microseconds from the start of the movie.
    const UInt16* Pixels() const { return pixels.data(); }
    SInt64 TimeMicros() const { return time; }
    SInt64 FramesRead() const { return framesRead; }
    const std::string& Error() const { return error; }

private:
    void* video = nullptr;
    const MovieDecoderTable* decoder = nullptr;
    SInt32 width = 0, height = 0;
    SInt64 stated = 0, duration = 0, time = 0, framesRead = 0;
    std::vector<UInt16> pixels;
    std::string error;
};

}  // namespace mac

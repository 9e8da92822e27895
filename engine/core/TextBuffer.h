// TextBuffer: the engine's growable byte buffer for texts and data records.
// One position serves reading and writing alike; behind the data end the block
// holds spare room. Writing inserts at the position and moves what follows;
// reading takes characters, words, numbers and raw bytes from the position.
// Words end at the skip characters (by default ',', ';', space, the Mac Roman
// non-breaking space 202 and tab), at line ends and after 254 characters.
//
// Sizes and offsets are signed 32-bit byte counts from the start. The block
// grows in steps of 32768 bytes. Missing memory is fatal.
#pragma once

#include "engine/core/Templates.h"
#include "platform/MacTypes.h"

class FileClass;

// One-shot options of the next ReadText.
struct BufferParams {
    // When set, the next ReadText does not stop at skip characters. ReadText
    // clears it on every call.
    UInt8 takeSkipChars;
};
extern BufferParams buffPARAMS;

class TextBuffer {
public:
    static constexpr SInt32 kGrowStep = 32768;
    // Words are cut after this many characters.
    static constexpr int kMaxWord = 254;

    // An empty 32768-byte buffer with the default skip characters.
    TextBuffer();
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // Replaces the block by a new cleared one of `size` bytes; position and
    // data end at the start. The skip characters stay.
    void Init(SInt32 size);

    // Skip characters.
    void DefaultSkipChars();
    void AddSkipChar(unsigned char c);     // appended, even when present already
    void RemoveSkipChar(unsigned char c);  // the first occurrence, if any
    Boolean CheckSkipChar(unsigned char c) const;

    // Queries and position.
    unsigned char* Start() const { return start; }
    unsigned char* Read() const { return start ? position : nullptr; }
    unsigned char* DataEnd() const { return start ? dataEnd : nullptr; }
    SInt32 BuffSize() const { return start ? SInt32(bufferEnd - start) : 0; }
    SInt32 DataSize() const { return start ? SInt32(dataEnd - start) : 0; }
    SInt32 GetPos() const { return start ? SInt32(position - start) : -1; }
    // Clamped to start .. data end.
    void SetPos(SInt32 offset);
    void OffsPos(SInt32 delta);
    void EndPos() { SetPos(DataSize()); }
    // Puts the position on a pointer into the data (one outside start .. data
    // end is pinned to the nearer end, so the position never leaves the data).
    void SetRead(unsigned char* p);

    // Reading: each moves the position past what it read.
    // One byte; 0 at the end of the data (the position then stays).
    unsigned char ReadChar();
    // A word: the characters up to a carriage return, a line feed, a skip
    // character (unless takeSkipChars or buffPARAMS says otherwise), the end of
    // the data, or 254 characters. The character that ended it stays unread.
    void ReadText(unsigned char* out, unsigned char takeSkipChars = 0);
    // Passes over non-digits, then reads a run of at most 255 digits (a minus
    // sign is passed over like any other non-digit, so never negative).
    SInt32 ReadNum();
    // Copies min(n, bytes left) bytes to dst (none for a null dst, though the
    // position still moves); returns that count.
    SInt32 ReadData(void* dst, SInt32 n);
    // The bytes from the position to the next skip character or the data end.
    SInt32 CheckDataSize();
    // Passes over skip characters, first moving to *p when p is given; *p
    // receives the new position. Returns the position.
    unsigned char* SkipSpace(unsigned char** p = nullptr);

    // Writing: each inserts at the position and leaves it after what was written.
    void WriteData(const void* src, SInt32 n);
    void WriteText(const unsigned char* s);
    void WriteChar(unsigned char c);
    void WriteNum(SInt32 n);

    // The offset just past the first match of `text` from the position on,
    // or -1. With wholeWord the bytes around a match must not be ASCII letters,
    // digits or '_'; without caseSensitive A-Z matches a-z. With setPos the
    // position moves past the match.
    SInt32 FindText(const unsigned char* text, unsigned char wholeWord, unsigned char setPos,
                    unsigned char caseSensitive);
    // The offset just past the first `c` from the position on, or -1.
    SInt32 FindChar(unsigned char c, unsigned char setPos);
    // Removes n bytes at the position (at most the bytes up to the data end).
    void DeleteChars(SInt32 n);
    // Moves to the next run of digits (as ReadNum does) and removes it.
    void DeleteNum();

    // Scrambles or unscrambles all the data in place with the engine's RC4
    // scrambler and the caller's key.
    void CryptData(const unsigned char* key);

    // Whole files and resources.
    // Reads the whole data fork of an open file: the block becomes the fork's
    // length, the data all of it, the position the start. The File Manager's
    // read result. A missing or closed file is fatal.
    OSErr LoadFile(FileClass* file);
    // Replaces the contents of an open file's data fork by all the data and
    // saves the file. The save goes through a temporary file that replaces the
    // old one, so when it fails (the error is returned) the old file stays.
    // A missing or closed file is fatal.
    OSErr SaveFile(FileClass* file);
    // The resource of that name or ID in the current resource file becomes the
    // data (position at the start): 0, or the Resource Manager's error (-666
    // when it reports none); nothing changes then.
    OSErr LoadData_Name(UInt32 type, const unsigned char* name);
    OSErr LoadData_ID(UInt32 type, SInt16 id);

private:
    bool CheckBlock(const unsigned char* where) const;
    void Release();
    bool IsWordEnd(unsigned char c, bool skipCharsEnd) const;
    OSErr TakeResource(Handle h);

    unsigned char* start;
    unsigned char* bufferEnd;
    unsigned char* position;
    unsigned char* dataEnd;
    Array<unsigned char> skipChar;
};

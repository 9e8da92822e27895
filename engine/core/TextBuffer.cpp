#include "engine/core/TextBuffer.h"

#include <cstdint>
#include <cstring>

#include "engine/core/Crypt.h"
#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

BufferParams buffPARAMS = {};

namespace {

const unsigned char* const kNilBuffer = "The text buffer is \"nil.\""_p;
const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_TextUtils"_p;

constexpr unsigned char kDefaultSkipChars[] = {',', ';', ' ', 202, '\t'};
constexpr int kMaxNumberDigits = 255;

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsWordChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_';
}
inline unsigned char FoldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace

TextBuffer::TextBuffer() : start(nullptr), bufferEnd(nullptr), position(nullptr), dataEnd(nullptr), skipChar(0)
{
    skipChar.SetName("skipChar"_p, -1);
    Init(kGrowStep);
    DefaultSkipChars();
}

TextBuffer::~TextBuffer() { Release(); }

void TextBuffer::Release()
{
    if (!start) return;
    mac::DisposePtr(reinterpret_cast<Ptr>(start));
    if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
    start = bufferEnd = position = dataEnd = nullptr;
}

void TextBuffer::Init(SInt32 size)
{
    Release();
    Ptr block = mac::NewPtrClear(size);
    if (!block) {
        ErrorDialog("Not enough memory to initialize text buffer."_p, "TextBuffer::Init()"_p, 0, 1);
        return;
    }
    start = reinterpret_cast<unsigned char*>(block);
    bufferEnd = start + size;
    position = dataEnd = start;
}

bool TextBuffer::CheckBlock(const unsigned char* where) const
{
    if (start) return true;
    ErrorDialog(kNilBuffer, where, 0, 1);
    return false;
}

// ---------------------------------------------------------------------------
// Skip characters
// ---------------------------------------------------------------------------

void TextBuffer::DefaultSkipChars()
{
    skipChar.ManualInit(sizeof kDefaultSkipChars);
    for (UInt32 i = 0; i < sizeof kDefaultSkipChars; ++i) skipChar[i] = kDefaultSkipChars[i];
}

void TextBuffer::AddSkipChar(unsigned char c)
{
    skipChar.Resize(skipChar.Size() + 1, 0);
    skipChar[skipChar.Size() - 1] = c;
}

void TextBuffer::RemoveSkipChar(unsigned char c)
{
    for (UInt32 i = 0; i < skipChar.Size(); ++i)
        if (skipChar[i] == c) {
            skipChar.RemoveEntries(i, 1);
            return;
        }
}

Boolean TextBuffer::CheckSkipChar(unsigned char c) const
{
    for (UInt32 i = 0; i < skipChar.Size(); ++i)
        if (skipChar[i] == c) return 1;
    return 0;
}

bool TextBuffer::IsWordEnd(unsigned char c, bool skipCharsEnd) const
{
    return c == '\r' || c == '\n' || (skipCharsEnd && CheckSkipChar(c));
}

// ---------------------------------------------------------------------------
// Position
// ---------------------------------------------------------------------------

void TextBuffer::SetPos(SInt32 offset)
{
    if (!start) return;
    if (offset < 0) offset = 0;
    if (offset > DataSize()) offset = DataSize();
    position = start + offset;
}

void TextBuffer::OffsPos(SInt32 delta)
{
    if (!start) return;
    SInt64 offset = SInt64(position - start) + delta;
    if (offset < 0) offset = 0;
    if (offset > DataSize()) offset = DataSize();
    position = start + offset;
}

void TextBuffer::SetRead(unsigned char* p)
{
    if (!start) return;
    // Compared as addresses: a pointer from elsewhere is pinned, not followed.
    auto address = reinterpret_cast<std::uintptr_t>(p);
    if (address < reinterpret_cast<std::uintptr_t>(start))
        position = start;
    else if (address > reinterpret_cast<std::uintptr_t>(dataEnd))
        position = dataEnd;
    else
        position = start + (address - reinterpret_cast<std::uintptr_t>(start));
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

unsigned char TextBuffer::ReadChar()
{
    if (!CheckBlock("TextBuffer::ReadChar()"_p)) return 0;
    if (position >= dataEnd) return 0;
    return *position++;
}

void TextBuffer::ReadText(unsigned char* out, unsigned char takeSkipChars)
{
    bool takeAll = takeSkipChars || buffPARAMS.takeSkipChars;
    buffPARAMS.takeSkipChars = 0;
    if (out) out[0] = 0;
    if (!CheckBlock("TextBuffer::ReadText()"_p) || !out) return;
    int n = 0;
    while (position < dataEnd && n < kMaxWord && !IsWordEnd(*position, !takeAll)) out[++n] = *position++;
    out[0] = static_cast<unsigned char>(n);
}

SInt32 TextBuffer::ReadNum()
{
    if (!CheckBlock("TextBuffer::ReadNum()"_p)) return 0;
    while (position < dataEnd && !IsDigit(*position)) ++position;
    Str255 digits;
    int n = 0;
    while (position < dataEnd && n < kMaxNumberDigits && IsDigit(*position)) digits[++n] = *position++;
    digits[0] = static_cast<unsigned char>(n);
    return NumStr(digits);
}

SInt32 TextBuffer::ReadData(void* dst, SInt32 n)
{
    if (!CheckBlock("TextBuffer::ReadChar()"_p)) return 0;
    if (n <= 0) return 0;
    SInt32 left = SInt32(dataEnd - position);
    if (n > left) n = left;
    if (dst && n) std::memcpy(dst, position, std::size_t(n));
    position += n;
    return n;
}

SInt32 TextBuffer::CheckDataSize()
{
    if (!CheckBlock("TextBuffer::CheckDataSize()"_p)) return 0;
    const unsigned char* p = position;
    while (p < dataEnd && !CheckSkipChar(*p)) ++p;
    return SInt32(p - position);
}

unsigned char* TextBuffer::SkipSpace(unsigned char** p)
{
    if (!start) return nullptr;
    if (p) SetRead(*p);
    while (position < dataEnd && CheckSkipChar(*position)) ++position;
    if (p) *p = position;
    return position;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

void TextBuffer::WriteData(const void* src, SInt32 n)
{
    if (!CheckBlock("TextBuffer::WriteData()"_p)) return;
    if (n <= 0 || !src) return;
    SInt32 posOffset = SInt32(position - start);
    SInt32 dataSize = DataSize();
    SInt32 tail = dataSize - posOffset;

    // The source may lie inside this buffer, which moves or shifts below.
    const unsigned char* from = static_cast<const unsigned char*>(src);
    unsigned char* copy = nullptr;
    auto address = reinterpret_cast<std::uintptr_t>(from);
    if (address >= reinterpret_cast<std::uintptr_t>(start) && address < reinterpret_cast<std::uintptr_t>(bufferEnd)) {
        copy = new unsigned char[std::size_t(n)];
        std::memcpy(copy, from, std::size_t(n));
        from = copy;
    }

    SInt64 needed = SInt64(dataSize) + n;
    if (needed > BuffSize()) {
        SInt64 steps = (needed - BuffSize() + kGrowStep - 1) / kGrowStep;
        SInt64 newSize = BuffSize() + steps * kGrowStep;
        Ptr block = newSize <= 0x7FFFFFFF ? mac::NewPtrClear(mac::Size(newSize)) : nullptr;
        if (!block) {
            delete[] copy;
            ErrorDialog("Not enough memory to expand buffer size."_p, "TextBuffer::WriteData()"_p, 0, 1);
            return;
        }
        unsigned char* fresh = reinterpret_cast<unsigned char*>(block);
        std::memcpy(fresh, start, std::size_t(posOffset));
        std::memcpy(fresh + posOffset + n, start + posOffset, std::size_t(tail));
        Release();
        start = fresh;
        bufferEnd = fresh + newSize;
    } else {
        std::memmove(start + posOffset + n, start + posOffset, std::size_t(tail));
    }
    std::memcpy(start + posOffset, from, std::size_t(n));
    position = start + posOffset + n;
    dataEnd = start + dataSize + n;
    delete[] copy;
}

void TextBuffer::WriteText(const unsigned char* s)
{
    if (s) WriteData(s + 1, s[0]);
}

void TextBuffer::WriteChar(unsigned char c) { WriteData(&c, 1); }

void TextBuffer::WriteNum(SInt32 n)
{
    Str255 text = {0};
    AddNumToString(n, text);
    WriteText(text);
}

// ---------------------------------------------------------------------------
// Searching and deleting
// ---------------------------------------------------------------------------

SInt32 TextBuffer::FindText(const unsigned char* text, unsigned char wholeWord, unsigned char setPos,
                            unsigned char caseSensitive)
{
    if (!CheckBlock("TextBuffer::FindText()"_p)) return -1;
    SInt32 len = text ? text[0] : 0;
    for (unsigned char* p = position; p + len <= dataEnd; ++p) {
        SInt32 i = 0;
        if (caseSensitive)
            while (i < len && p[i] == text[i + 1]) ++i;
        else
            while (i < len && FoldCase(p[i]) == FoldCase(text[i + 1])) ++i;
        if (i < len) continue;
        if (wholeWord && ((p > start && IsWordChar(p[-1])) || (p + len < dataEnd && IsWordChar(p[len])))) continue;
        if (setPos) position = p + len;
        return SInt32(p + len - start);
    }
    return -1;
}

SInt32 TextBuffer::FindChar(unsigned char c, unsigned char setPos)
{
    if (!CheckBlock("TextBuffer::FindChar()"_p)) return -1;
    const void* found = position < dataEnd ? std::memchr(position, c, std::size_t(dataEnd - position)) : nullptr;
    if (!found) return -1;
    unsigned char* after = static_cast<unsigned char*>(const_cast<void*>(found)) + 1;
    if (setPos) position = after;
    return SInt32(after - start);
}

void TextBuffer::DeleteChars(SInt32 n)
{
    if (!CheckBlock("TextBuffer::DeleteChars()"_p)) return;
    SInt32 left = SInt32(dataEnd - position);
    if (n > left) n = left;
    if (n <= 0) return;
    std::memmove(position, position + n, std::size_t(left - n));
    dataEnd -= n;
    std::memset(dataEnd, 0, std::size_t(n));  // the room behind the data stays cleared
}

void TextBuffer::DeleteNum()
{
    if (!CheckBlock("TextBuffer::DeleteNum()"_p)) return;
    while (position < dataEnd && !IsDigit(*position)) ++position;
    SInt32 n = 0;
    while (position + n < dataEnd && IsDigit(position[n])) ++n;
    DeleteChars(n);
}

void TextBuffer::CryptData(const unsigned char* key)
{
    if (start) ::CryptData(reinterpret_cast<char*>(start), DataSize(), key);
}

// ---------------------------------------------------------------------------
// Whole files and resources
// ---------------------------------------------------------------------------

namespace {

// A file given and open, else a fatal report naming `where`.
bool CheckFile(FileClass* file, const unsigned char* where)
{
    if (!file) {
        ErrorDialog("The import text file is \"nil.\""_p, where, 0, 1);
        return false;
    }
    if (!file->open) {
        ErrorDialog("The import text file is closed."_p, where, 0, 1);
        return false;
    }
    return true;
}

}  // namespace

OSErr TextBuffer::LoadFile(FileClass* file)
{
    if (!CheckFile(file, "TextBuffer::LoadFile()"_p)) return -1;
    SInt64 length = 0;
    if (OSErr err = mac::FSGetForkSize(file->refNum, &length)) return err;
    if (length < 0 || length > 0x7FFFFFFF) return mac::memFullErr;
    Init(SInt32(length));
    if (!CheckBlock("TextBuffer::LoadFile()"_p)) return mac::memFullErr;
    mac::ByteCount got = 0;
    OSErr err = mac::FSReadFork(file->refNum, mac::fsFromStart, 0, mac::ByteCount(length), start, &got);
    if (SInt64(got) > length) got = mac::ByteCount(length);
    dataEnd = start + got;
    position = start;
    return err;
}

OSErr TextBuffer::SaveFile(FileClass* file)
{
    if (!CheckFile(file, "TextBuffer::SaveFile()"_p)) return -1;
    if (!CheckBlock("SaveTextBuffer()"_p)) return -1;
    OSErr err = mac::FSSetForkSize(file->refNum, mac::fsFromStart, 0);
    if (err) return err;
    mac::ByteCount written = 0;
    err = mac::FSWriteFork(file->refNum, mac::fsFromStart, 0, mac::ByteCount(DataSize()), start, &written);
    if (err) return err;
    // The fork reaches the disk when it is saved; a failure there is the
    // write's result too.
    return mac::FSFlushFork(file->refNum);
}

OSErr TextBuffer::TakeResource(Handle h)
{
    if (!h) {
        OSErr err = mac::ResError();
        return err ? err : kUnknownResError;
    }
    mac::LoadResource(h);
    SInt32 size = mac::GetResourceSizeOnDisk(h);
    SInt32 held = mac::GetHandleSize(h);
    if (size < 0) size = 0;
    if (size > held) size = held > 0 ? held : 0;
    Init(size);
    if (start && size) std::memcpy(start, *h, std::size_t(size));
    if (start) dataEnd = start + size;
    mac::ReleaseResource(h);
    return 0;
}

OSErr TextBuffer::LoadData_Name(UInt32 type, const unsigned char* name)
{
    return TakeResource(mac::Get1NamedResource(type, name));
}

OSErr TextBuffer::LoadData_ID(UInt32 type, SInt16 id) { return TakeResource(mac::Get1Resource(type, id)); }

#include "engine/core/TextUtils.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

char* strtok2_spot = nullptr;

namespace {

constexpr int kMaxChars = 255;
constexpr unsigned char kNonBreakingSpace = 0xCA;
// The limit of StrReplace when no count is given.
constexpr int kUnlimitedReplacements = 0x7FFFFFF;

// --- Mac Roman tables -------------------------------------------------------

struct MacRomanPair {
    UInt8 from;
    UInt8 to;
};

// Lower-case letters and their upper-case forms, beyond ASCII.
constexpr MacRomanPair kCasePairs[] = {
    {0x87, 0xE7},  // á Á
    {0x88, 0xCB},  // à À
    {0x89, 0xE5},  // â Â
    {0x8A, 0x80},  // ä Ä
    {0x8B, 0xCC},  // ã Ã
    {0x8C, 0x81},  // å Å
    {0x8D, 0x82},  // ç Ç
    {0x8E, 0x83},  // é É
    {0x8F, 0xE9},  // è È
    {0x90, 0xE6},  // ê Ê
    {0x91, 0xE8},  // ë Ë
    {0x92, 0xEA},  // í Í
    {0x93, 0xED},  // ì Ì
    {0x94, 0xEB},  // î Î
    {0x95, 0xEC},  // ï Ï
    {0x96, 0x84},  // ñ Ñ
    {0x97, 0xEE},  // ó Ó
    {0x98, 0xF1},  // ò Ò
    {0x99, 0xEF},  // ô Ô
    {0x9A, 0x85},  // ö Ö
    {0x9B, 0xCD},  // õ Õ
    {0x9C, 0xF2},  // ú Ú
    {0x9D, 0xF4},  // ù Ù
    {0x9E, 0xF3},  // û Û
    {0x9F, 0x86},  // ü Ü
    {0xBE, 0xAE},  // æ Æ
    {0xBF, 0xAF},  // ø Ø
    {0xCF, 0xCE},  // œ Œ
    {0xD8, 0xD9},  // ÿ Ÿ
};

// Accented letters and their base letters.
constexpr MacRomanPair kDiacriticPairs[] = {
    {0x80, 'A'}, {0x81, 'A'}, {0x82, 'C'}, {0x83, 'E'}, {0x84, 'N'}, {0x85, 'O'}, {0x86, 'U'},  // Ä Å Ç É Ñ Ö Ü
    {0x87, 'a'}, {0x88, 'a'}, {0x89, 'a'}, {0x8A, 'a'}, {0x8B, 'a'}, {0x8C, 'a'},               // á à â ä ã å
    {0x8D, 'c'},                                                                                // ç
    {0x8E, 'e'}, {0x8F, 'e'}, {0x90, 'e'}, {0x91, 'e'},                                         // é è ê ë
    {0x92, 'i'}, {0x93, 'i'}, {0x94, 'i'}, {0x95, 'i'},                                         // í ì î ï
    {0x96, 'n'},                                                                                // ñ
    {0x97, 'o'}, {0x98, 'o'}, {0x99, 'o'}, {0x9A, 'o'}, {0x9B, 'o'},                            // ó ò ô ö õ
    {0x9C, 'u'}, {0x9D, 'u'}, {0x9E, 'u'}, {0x9F, 'u'},                                         // ú ù û ü
    {0xAF, 'O'}, {0xBF, 'o'},                                                                   // Ø ø
    {0xCB, 'A'}, {0xCC, 'A'}, {0xCD, 'O'},                                                      // À Ã Õ
    {0xD8, 'y'}, {0xD9, 'Y'},                                                                   // ÿ Ÿ
    {0xE5, 'A'}, {0xE6, 'E'}, {0xE7, 'A'}, {0xE8, 'E'}, {0xE9, 'E'},                            // Â Ê Á Ë È
    {0xEA, 'I'}, {0xEB, 'I'}, {0xEC, 'I'}, {0xED, 'I'},                                         // Í Î Ï Ì
    {0xEE, 'O'}, {0xEF, 'O'}, {0xF1, 'O'},                                                      // Ó Ô Ò
    {0xF2, 'U'}, {0xF3, 'U'}, {0xF4, 'U'},                                                      // Ú Û Ù
};

constexpr std::array<UInt8, 256> MakeUpperTable()
{
    std::array<UInt8, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = UInt8(i);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = UInt8(c - 'a' + 'A');
    for (const MacRomanPair& p : kCasePairs) t[p.from] = p.to;
    return t;
}

constexpr std::array<UInt8, 256> MakeStripTable()
{
    std::array<UInt8, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = UInt8(i);
    for (const MacRomanPair& p : kDiacriticPairs) t[p.from] = p.to;
    return t;
}

constexpr std::array<UInt8, 256> kMacRomanUpper = MakeUpperTable();
constexpr std::array<UInt8, 256> kMacRomanStrip = MakeStripTable();

constexpr bool TablesCommute()
{
    for (int c = 0; c < 256; ++c)
        if (kMacRomanUpper[kMacRomanStrip[c]] != kMacRomanStrip[kMacRomanUpper[c]]) return false;
    return true;
}
static_assert(TablesCommute(), "the case and diacritic tables must commute");
static_assert(kMacRomanUpper[0x8A] == 0x80 && kMacRomanStrip[0x8A] == 'a');

// --- small helpers ----------------------------------------------------------

inline unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }
inline char CUpper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
inline char CLower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// The length of `s` counted up to `max` (0 for null).
inline int LengthUpTo(const char* s, int max)
{
    if (!s || max <= 0) return 0;
    return int(strnlen(s, std::size_t(max)));
}

// Copies at most 255 characters of `s` into `out` and terminates; returns the
// number copied. `s` may lie inside `out`.
int CopyCapped(char* out, const char* s)
{
    int n = LengthUpTo(s, kMaxChars);
    if (n) std::memmove(out, s, std::size_t(n));
    out[n] = 0;
    return n;
}

// The Toolbox's NumToString: decimal, a leading "-" for negatives.
void NumToString(SInt32 n, unsigned char* dst)
{
    char digits[12];
    UInt32 magnitude = n < 0 ? 0u - UInt32(n) : UInt32(n);
    int i = sizeof digits;
    do {
        digits[--i] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (n < 0) digits[--i] = '-';
    dst[0] = UInt8(sizeof digits - i);
    std::memcpy(dst + 1, digits + i, sizeof digits - i);
}

// The Toolbox's StringToNum: an optional sign, then the low four bits of every
// character taken as a digit ("2:" is 30, "CAT" is 314), 32-bit wraparound.
SInt32 StringToNum(const unsigned char* s)
{
    if (!s || !s[0]) return 0;
    int i = 1;
    bool negative = false;
    if (s[1] == '-' || s[1] == '+') {
        negative = s[1] == '-';
        i = 2;
    }
    UInt32 value = 0;
    for (; i <= s[0]; ++i) value = value * 10u + (s[i] & 0x0F);
    if (negative) value = 0u - value;
    return SInt32(value);
}

bool IsTrimmed(char ch, char c) { return c ? ch == c : WhiteSpace(ch); }

bool IsPStrSpace(unsigned char c) { return c == ' ' || c == kNonBreakingSpace; }

}  // namespace

UInt8 MacRomanUpper(UInt8 c) { return kMacRomanUpper[c]; }
UInt8 MacRomanStrip(UInt8 c) { return kMacRomanStrip[c]; }

// ===========================================================================
// String temporaries
// ===========================================================================

bool operator==(const StrClass& a, const StrClass& b)
{
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
}

bool operator==(const StrClass& a, const PStrClass& b)
{
    return EqualStr(static_cast<const char*>(a), static_cast<const unsigned char*>(b));
}

bool operator==(const PStrClass& a, const StrClass& b)
{
    return EqualStr(static_cast<const char*>(b), static_cast<const unsigned char*>(a));
}

bool operator==(const PStrClass& a, const PStrClass& b)
{
    return EqualStr(static_cast<const unsigned char*>(a), static_cast<const unsigned char*>(b), 1, 1);
}

bool operator==(const StrClass& a, const char* b) { return EqualStr(static_cast<const char*>(a), b); }

bool operator==(const PStrClass& a, const unsigned char* b)
{
    return EqualStr(static_cast<const unsigned char*>(a), b, 1, 1);
}

// --- Str ---------------------------------------------------------------------

Str& Str::set(const char* s)
{
    if (s != str) CopyCapped(str, s);
    return *this;
}

Str& Str::set(const unsigned char* p)
{
    if (!p) {
        str[0] = 0;
        return *this;
    }
    int n = p[0];
    // `p` may lie inside our own buffer: move, then terminate.
    std::memmove(str, p + 1, std::size_t(n));
    str[n] = 0;
    return *this;
}

int Str::len() const { return int(std::strlen(str)); }

// --- PStr ----------------------------------------------------------------------

PStr::PStr(const char* s) { CToPStr(s, pstr); }

PStr::PStr(const PStrClass& other) { CopyString(other, pstr); }

PStr& PStr::operator=(const PStrClass& other)
{
    CopyString(other, pstr);
    return *this;
}

// --- joins -------------------------------------------------------------------

JoinCStrs2::JoinCStrs2(const char* first, ...)
{
    str[0] = 0;
    va_list args;
    va_start(args, first);
    for (const char* s = first; s; s = va_arg(args, const char*)) strcatmax(str, s, kMaxChars);
    va_end(args);
}

JoinPStrs2::JoinPStrs2(const unsigned char* first, ...)
{
    pstr[0] = 0;
    va_list args;
    va_start(args, first);
    for (const unsigned char* s = first; s; s = va_arg(args, const unsigned char*)) AddString(s, pstr);
    va_end(args);
}

StrDoub::StrDoub(double value, char places) { DoubleToPString(value, places, pstr); }

Chr::Chr(char c)
{
    str[0] = c;
    str[1] = 0;
}

// --- case and trimming ---------------------------------------------------------

StrToUpper::StrToUpper(const char* s)
{
    int n = CopyCapped(str, s);
    for (int i = 0; i < n; ++i) str[i] = CUpper(str[i]);
}

StrToLower::StrToLower(const char* s)
{
    int n = CopyCapped(str, s);
    for (int i = 0; i < n; ++i) str[i] = CLower(str[i]);
}

UCFirst::UCFirst(const char* s)
{
    if (CopyCapped(str, s)) str[0] = CUpper(str[0]);
}

LCFirst::LCFirst(const char* s)
{
    if (CopyCapped(str, s)) str[0] = CLower(str[0]);
}

namespace {

bool BeginsWord(char previous, char c, char separator)
{
    if (separator) return c != separator && previous == separator;
    return !WhiteSpace(c) && WhiteSpace(previous);
}

// Passes every word start of `buffer` (n characters) through `change`.
template <typename Change>
void ChangeWordStarts(char* buffer, int n, char separator, Change change)
{
    char previous = separator ? separator : ' ';
    for (int i = 0; i < n; ++i) {
        char c = buffer[i];
        if (BeginsWord(previous, c, separator)) buffer[i] = change(c);
        previous = c;
    }
}

}  // namespace

UCWords::UCWords(const char* s, char separator)
{
    int n = CopyCapped(str, s);
    ChangeWordStarts(str, n, separator, CUpper);
}

LCWords::LCWords(const char* s, char separator)
{
    int n = CopyCapped(str, s);
    ChangeWordStarts(str, n, separator, CLower);
}

LTrim::LTrim(const char* s, char c)
{
    if (!s) {
        str[0] = 0;
        return;
    }
    while (*s && IsTrimmed(*s, c)) ++s;
    CopyCapped(str, s);
}

RTrim::RTrim(const char* s, char c)
{
    int n = CopyCapped(str, s);
    // From the last character back to the second: the first is always kept.
    int last = n - 1;
    while (last >= 1 && IsTrimmed(str[last], c)) --last;
    if (n) str[last + 1] = 0;
}

LPad::LPad(const char* s, int n, char c)
{
    int pad = n < 0 ? 0 : (n > kMaxChars ? kMaxChars : n);
    std::memset(str, c, std::size_t(pad));
    int rest = LengthUpTo(s, kMaxChars - pad);
    if (rest) std::memcpy(str + pad, s, std::size_t(rest));
    str[pad + rest] = 0;
}

RPad::RPad(const char* s, int n, char c)
{
    int len = CopyCapped(str, s);
    int pad = n < 0 ? 0 : n;
    if (pad > kMaxChars - len) pad = kMaxChars - len;
    std::memset(str + len, c, std::size_t(pad));
    str[len + pad] = 0;
}

Repeat::Repeat(const char* s, int n)
{
    int len = LengthUpTo(s, kMaxChars);
    SInt64 total = (n > 0) ? SInt64(len) * n : 0;
    if (total > kMaxChars) total = kMaxChars;
    for (int i = 0; i < int(total); ++i) str[i] = s[i % len];
    str[total] = 0;
}

StrRev::StrRev(const char* s)
{
    if (!s) {
        str[0] = 0;
        return;
    }
    const char* end = s + std::strlen(s);  // the terminator
    int n = 0;
    while (end > s && n < kMaxChars) str[n++] = *--end;
    str[n] = 0;
}

SubStr::SubStr(const char* s, int start, int length)
{
    str[0] = 0;
    if (!s) return;
    SInt64 total = SInt64(std::strlen(s));
    SInt64 from = start;
    if (from < 0) {
        from += total;
        if (from < 0) from = 0;
    }
    if (from >= total) return;
    SInt64 run = total - from;
    if (length < 0) {
        run += length;
        if (run <= 0) return;
    } else if (run > length) {
        run = length;
    }
    if (run > kMaxChars) run = kMaxChars;
    std::memcpy(str, s + from, std::size_t(run));
    str[run] = 0;
}

// --- StrReplace ------------------------------------------------------------------

namespace {

// The character family: returns the number of replacements.
int ReplaceChars(char* out, const char* s, char from, char to, int limit)
{
    int n = CopyCapped(out, s);
    int done = 0;
    if (limit <= 0) return 0;
    for (int i = 0; i < n && done < limit; ++i)
        if (out[i] == from) {
            out[i] = to;
            ++done;
        }
    return done;
}

// The string family: returns the number of replacements.
int ReplaceStrings(char* out, const char* s, const char* from, const char* to, int limit)
{
    out[0] = 0;
    if (!s) return 0;
    if (!from || !from[0] || limit <= 0) {
        CopyCapped(out, s);
        return 0;
    }
    if (!to) to = "";
    std::size_t fromLength = std::strlen(from);
    int length = 0;
    int done = 0;
    const char* rest = s;
    while (done < limit && length < kMaxChars) {
        const char* hit = std::strstr(rest, from);
        if (!hit) break;
        // The text before the occurrence, then the replacement.
        int before = int(hit - rest < kMaxChars - length ? hit - rest : kMaxChars - length);
        std::memcpy(out + length, rest, std::size_t(before));
        length += before;
        out[length] = 0;
        if (length >= kMaxChars) break;  // no room left for the replacement
        length = strcatmax(out, to, kMaxChars);
        ++done;
        rest = hit + fromLength;
    }
    out[length] = 0;
    strcatmax(out, rest, kMaxChars);
    return done;
}

}  // namespace

StrReplace::StrReplace(const char* s, char from, char to, int* count)
{
    int done = ReplaceChars(str, s, from, to, count ? *count : kUnlimitedReplacements);
    if (count) *count = done;
}

StrReplace::StrReplace(const char* s, char from, char to, int count) { ReplaceChars(str, s, from, to, count); }

StrReplace::StrReplace(const char* s, const char* from, const char* to, int* count)
{
    int done = ReplaceStrings(str, s, from, to, count ? *count : kUnlimitedReplacements);
    if (count) *count = done;
}

StrReplace::StrReplace(const char* s, const char* from, const char* to, int count)
{
    ReplaceStrings(str, s, from, to, count);
}

// ===========================================================================
// String routines
// ===========================================================================

OSErr CopyString(const unsigned char* src, unsigned char* dst)
{
    if (!src || !dst) return -1;
    std::memmove(dst, src, std::size_t(src[0]) + 1);
    return 0;
}

OSErr AddString(const unsigned char* src, unsigned char* dst)
{
    if (!src || !dst) return -1;
    int have = dst[0];
    int add = src[0];
    if (add > kMaxChars - have) add = kMaxChars - have;
    std::memmove(dst + 1 + have, src + 1, std::size_t(add));
    dst[0] = UInt8(have + add);
    return 0;
}

OSErr ClearString(unsigned char* s)
{
    if (!s) return -1;
    std::memset(s, 0, 256);
    return 0;
}

OSErr AddNumToString(SInt32 n, unsigned char* dst)
{
    if (!dst) return -1;
    Str255 number;
    NumToString(n, number);
    return AddString(number, dst);
}

OSErr AddCharToString(char c, unsigned char* dst)
{
    if (!dst) return -1;
    if (dst[0] < kMaxChars) {
        dst[0]++;
        dst[dst[0]] = UInt8(c);
    }
    return 0;
}

short CountWords(const unsigned char* s)
{
    if (!s) return 0;
    short words = 0;
    bool inWord = false;
    for (int i = 1; i <= s[0]; ++i) {
        bool space = s[i] == ' ';
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

OSErr AddStringWord(char n, const unsigned char* src, unsigned char* dst)
{
    if (!src || !dst) return -1;
    int word = static_cast<signed char>(n);
    if (word <= 0 || word > CountWords(src)) return 0;
    int length = src[0];
    int i = 1;
    while (i <= length && src[i] == ' ') ++i;
    for (int w = 1; w < word; ++w) {
        while (i <= length && src[i] != ' ') ++i;
        while (i <= length && src[i] == ' ') ++i;
    }
    // `src` may be `dst`: every write lands past the characters of `src` that
    // are still to be read (beyond its old length).
    int out = dst[0];
    while (i <= length && src[i] != ' ' && out < kMaxChars) dst[++out] = src[i++];
    dst[0] = UInt8(out);
    return 0;
}

short CompString(const unsigned char* a, const unsigned char* b)
{
    int la = a ? a[0] : 0;
    int lb = b ? b[0] : 0;
    if (la == 0) return lb == 0 ? 0 : -1;
    if (lb == 0) return 1;
    int common = la < lb ? la : lb;
    for (int i = 1; i <= common; ++i) {
        unsigned char ca = AsciiLower(a[i]);
        unsigned char cb = AsciiLower(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (la == lb) return 0;
    return la < lb ? -1 : 1;
}

bool EqualStr(const unsigned char* a, const unsigned char* b, Boolean caseSensitive, Boolean diacSensitive)
{
    if (!a || !b) return false;
    if (a[0] != b[0]) return false;
    for (int i = 1; i <= a[0]; ++i) {
        UInt8 ca = a[i];
        UInt8 cb = b[i];
        if (!diacSensitive) {
            ca = kMacRomanStrip[ca];
            cb = kMacRomanStrip[cb];
        }
        if (!caseSensitive) {
            ca = kMacRomanUpper[ca];
            cb = kMacRomanUpper[cb];
        }
        if (ca != cb) return false;
    }
    return true;
}

OSErr LowercaseString(unsigned char* s)
{
    if (!s) return -1;
    for (int i = 1; i <= s[0]; ++i) s[i] = AsciiLower(s[i]);
    return 0;
}

OSErr UppercaseString(unsigned char* s)
{
    if (!s) return -1;
    for (int i = 1; i <= s[0]; ++i) s[i] = AsciiUpper(s[i]);
    return 0;
}

OSErr SmartcaseString(unsigned char* s)
{
    if (!s) return -1;
    for (int i = 1; i <= s[0]; ++i)
        s[i] = (i == 1 || IsPStrSpace(s[i - 1])) ? AsciiUpper(s[i]) : AsciiLower(s[i]);
    return 0;
}

OSErr StripSpaces(unsigned char* s)
{
    if (!s) return -1;
    int length = s[0];
    int out = 0;
    bool pendingSpace = false;
    for (int i = 1; i <= length; ++i) {
        if (IsPStrSpace(s[i])) {
            pendingSpace = out > 0;  // leading runs vanish
            continue;
        }
        if (pendingSpace) s[++out] = ' ';
        pendingSpace = false;
        s[++out] = s[i];
    }
    s[0] = UInt8(out);  // a trailing run is never written
    return 0;
}

Boolean CharInPStr(char c, const unsigned char* s)
{
    if (!s) return 0;
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] == UInt8(c)) return 1;
    return 0;
}

OSErr GetStringExtension(const unsigned char* s, unsigned char* ext, char sep)
{
    if (!s || !ext) return -1;
    int length = s[0];
    int i = 1;
    while (i <= length && s[i] != UInt8(sep)) ++i;
    int n = i <= length ? length - i : 0;
    std::memmove(ext + 1, s + i + 1, std::size_t(n));
    ext[0] = UInt8(n);
    return 0;
}

OSErr StripStringExtension(unsigned char* s, char sep)
{
    if (!s) return -1;
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] == UInt8(sep)) {
            s[0] = UInt8(i - 1);
            break;
        }
    return 0;
}

OSErr StripStringArray(unsigned char* s) { return StripStringExtension(s, '['); }

short GetStringArrayDimensions(const unsigned char* s)
{
    if (!s) return -1;
    short open = 0, close = 0;
    for (int i = 1; i <= s[0]; ++i) {
        if (s[i] == '[') ++open;
        if (s[i] == ']') ++close;
    }
    return open == close ? open : -2;
}

SInt32 GetStringArraySize(const unsigned char* s, char dim)
{
    short dims = GetStringArrayDimensions(s);
    if (dims < 1) return dims;
    int which = static_cast<signed char>(dim);
    if (which < 0 || which >= dims) return -3;
    int length = s[0];
    int i = 1;
    for (int seen = -1; i <= length; ++i)
        if (s[i] == '[' && ++seen == which) break;
    ++i;  // past the "["
    Str255 number;
    number[0] = 0;
    while (i <= length && s[i] != ']') number[++number[0]] = s[i++];
    return StringToNum(number);
}

UInt32 GetCodeFromString(const unsigned char* s)
{
    if (!s) return 0;
    UInt32 code = 0;
    for (int i = 1; i <= 4; ++i) code = (code << 8) | (i <= s[0] ? s[i] : UInt8(' '));
    return code;
}

OSErr GetStringFromCode(unsigned char* dst, UInt32 code)
{
    if (!dst) return -1;
    dst[0] = 4;
    dst[1] = UInt8(code >> 24);
    dst[2] = UInt8(code >> 16);
    dst[3] = UInt8(code >> 8);
    dst[4] = UInt8(code);
    return 0;
}

SInt32 NumStr(const unsigned char* s) { return StringToNum(s); }

double DoubStr(const unsigned char* s)
{
    double value = 0.0;
    PStringToDouble(s, &value);
    return value;
}

OSErr PStringToDouble(const unsigned char* s, double* out)
{
    if (!s || !out) return -1;
    if (s[0] == 0) {
        *out = NAN;
        return 0;
    }
    if (s[0] == 1 && s[1] == '.') {
        *out = 0.0;
        return 0;
    }
    char text[256];
    PToCStr(s, text);
    double value;
    if (std::sscanf(text, "%lf", &value) != 1) value = 0.0;
    *out = value;
    return 0;
}

OSErr DoubleToPString(double v, short places, unsigned char* dst)
{
    if (!dst) return -1;
    dst[0] = 0;
    if (std::isnan(v)) return 0;
    if (places < 0) places = 0;
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", int(places));
    char text[512];
    if (std::snprintf(text, sizeof text, format, v) < 0) text[0] = 0;
    CToPStr(text, dst);
    // Only a text with its point left after the cut has decimals to drop.
    if (!std::memchr(dst + 1, '.', dst[0])) return 0;
    for (int pass = 0; pass < places; ++pass)
        if (dst[0] && dst[dst[0]] == '0') dst[0]--;
    if (dst[0] && dst[dst[0]] == '.') dst[0]--;
    return 0;
}

unsigned char* CToPStr(const char* c, unsigned char* p)
{
    if (!p) return p;
    int n = LengthUpTo(c, kMaxChars);
    if (n) std::memmove(p + 1, c, std::size_t(n));
    p[0] = UInt8(n);
    return p;
}

char* PToCStr(const unsigned char* p, char* c)
{
    if (!c) return c;
    if (!p) {
        c[0] = 0;
        return c;
    }
    int n = p[0];
    std::memmove(c, p + 1, std::size_t(n));
    c[n] = 0;
    return c + n;
}

SInt32 NumStr(const char* s) { return StringToNum(PStr(s)); }

double DoubStr(const char* s) { return DoubStr(static_cast<const unsigned char*>(PStr(s))); }

char* NumToStringLength(SInt32 n, char* dst, int width)
{
    if (!dst) return dst;
    constexpr int kField = 11;
    if (width > kField) width = kField;
    char* p = dst + kField;
    *p = 0;
    UInt32 magnitude = n < 0 ? 0u - UInt32(n) : UInt32(n);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int sign = n < 0 ? 1 : 0;
    while ((dst + kField) - p + sign < width) *--p = '0';
    if (sign) *--p = '-';
    return p;
}

Boolean CharInCStr(char c, const char* s)
{
    if (!s || !c) return 0;
    return std::strchr(s, c) ? 1 : 0;
}

bool WhiteSpace(char c) { return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v'; }

bool EqualStr(const char* a, const char* b)
{
    if (!a || !b) return false;
    return std::strcmp(a, b) == 0;
}

bool EqualStr(const char* a, const unsigned char* b)
{
    if (!a || !b) return false;
    int n = b[0];
    return std::strncmp(a, reinterpret_cast<const char*>(b + 1), std::size_t(n)) == 0 && LengthUpTo(a, n + 1) == n;
}

bool EqualStr(const unsigned char* a, const char* b) { return EqualStr(b, a); }

int strcpylen(char* dst, const char* src, int len)
{
    if (!dst) return 0;
    if (!src) src = "";
    if (len < 0) len = 0;
    std::strncpy(dst, src, std::size_t(len));
    dst[len] = 0;
    return int(std::strlen(dst));
}

int strcpymax(char* dst, const char* src, int max)
{
    if (!dst) return 0;
    int n = LengthUpTo(src, max);
    if (n) std::memmove(dst, src, std::size_t(n));
    dst[n] = 0;
    return n;
}

int strcatmax(char* dst, const char* src, int max)
{
    if (!dst) return 0;
    int have = int(std::strlen(dst));
    if (have >= max) return have;
    int add = LengthUpTo(src, max - have);
    if (add) std::memmove(dst + have, src, std::size_t(add));
    dst[have + add] = 0;
    return have + add;
}

int strcmplen(const char* a, const char* b, int n)
{
    if (!a || !b) return a == b ? 0 : 1;
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i]) return 1;
        if (!a[i]) return 0;
    }
    return 0;
}

namespace {

// The start of the search at `offset`, or null when `s` is shorter.
const char* SearchStart(const char* s, int offset)
{
    if (!s) return nullptr;
    if (offset < 0) offset = 0;
    if (LengthUpTo(s, offset) < offset) return nullptr;
    return s + offset;
}

}  // namespace

int strpos(const char* s, char c, int offset)
{
    const char* start = SearchStart(s, offset);
    if (!start || !c) return -1;
    const char* hit = std::strchr(start, c);
    return hit ? int(hit - s) : -1;
}

int strpos(const char* s, const char* t, int offset)
{
    const char* start = SearchStart(s, offset);
    if (!start || !t) return -1;
    const char* hit = std::strstr(start, t);
    return hit ? int(hit - s) : -1;
}

int strrpos(const char* s, char c, int offset)
{
    const char* start = SearchStart(s, offset);
    if (!start || !c) return -1;
    const char* hit = std::strrchr(start, c);
    return hit ? int(hit - s) : -1;
}

int strrpos(const char* s, const char* t, int offset)
{
    const char* p = SearchStart(s, offset);
    if (!p || !t || !t[0]) return -1;
    std::size_t step = std::strlen(t);
    int last = -1;
    while ((p = std::strstr(p, t)) != nullptr) {
        last = int(p - s);
        p += step;
    }
    return last;
}

int strcount(const char* s, char c, int offset)
{
    const char* p = SearchStart(s, offset);
    if (!p || !c) return 0;
    int n = 0;
    for (; *p; ++p)
        if (*p == c) ++n;
    return n;
}

int strcount(const char* s, const char* t, int offset)
{
    const char* p = SearchStart(s, offset);
    if (!p || !t || !t[0]) return 0;
    std::size_t step = std::strlen(t);
    int n = 0;
    while ((p = std::strstr(p, t)) != nullptr) {
        ++n;
        p += step;
    }
    return n;
}

char* strtok2(char* s, const char* delimiter)
{
    if (s) strtok2_spot = s;
    char* result = strtok2_spot;
    if (!result) return nullptr;
    char* hit = (delimiter && delimiter[0]) ? std::strstr(result, delimiter) : nullptr;
    if (hit) {
        *hit = 0;
        strtok2_spot = hit + std::strlen(delimiter);
    } else {
        strtok2_spot = nullptr;
    }
    return result;
}

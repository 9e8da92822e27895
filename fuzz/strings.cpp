// Drives the string temporaries and string routines with
// arbitrary bytes. Every result must stay inside its 256-byte buffer, hold at
// most 255 characters and agree with the simple facts checked below; a broken
// check traps. Buffers are surrounded by guard bytes so that an overflow shows
// up even without AddressSanitizer.
//
// Input layout: byte 0 and 1 are small parameters (word numbers, counts,
// separators); the rest is split at the first 0xFF byte into two texts A and
// B (zero bytes inside A and B are kept in the length-prefixed forms and end
// the C-string forms, as in the engine).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/TextUtils.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// A C string of at most 255 characters inside a guarded 256-byte buffer.
void CheckStrClass(const StrClass& s)
{
    const char* text = s;
    Check(strnlen(text, 256) <= 255);
}

// A length-prefixed buffer between guard bytes.
struct Guarded {
    unsigned char before[16];
    Str255 s;
    unsigned char after[16];

    Guarded()
    {
        std::memset(before, 0xA5, sizeof before);
        std::memset(s, 0, sizeof s);
        std::memset(after, 0x5A, sizeof after);
    }
    void Set(const std::string& text)
    {
        s[0] = static_cast<unsigned char>(text.size() > 255 ? 255 : text.size());
        std::memcpy(s + 1, text.data(), s[0]);
    }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
    void CheckGuards() const
    {
        for (unsigned char b : before) Check(b == 0xA5);
        for (unsigned char b : after) Check(b == 0x5A);
    }
};

// A C-string buffer with guards, for the bounded C-string routines.
struct GuardedC {
    char before[16];
    char s[256];
    char after[16];

    GuardedC()
    {
        std::memset(before, 0x3C, sizeof before);
        std::memset(s, 0, sizeof s);
        std::memset(after, 0x3E, sizeof after);
    }
    void CheckGuards() const
    {
        for (char b : before) Check(b == 0x3C);
        for (char b : after) Check(b == 0x3E);
    }
};

void TemporariesOn(const std::string& a, const std::string& b, int p0, int p1)
{
    const char* ca = a.c_str();
    const char* cb = b.c_str();
    std::size_t la = std::strlen(ca);
    char c0 = cb[0];
    char c1 = la ? ca[0] : 0;

    Str s(ca);
    CheckStrClass(s);
    Check(std::size_t(s.len()) == (la < 255 ? la : 255));
    Check(std::strncmp(s, ca, 255) == 0);
    Str f("%s|%s", ca, cb);
    CheckStrClass(f);
    Str g("%d:%s", p0 - 128, ca);
    CheckStrClass(g);

    PStr ps(ca);
    Check(static_cast<const unsigned char*>(ps)[0] == (la < 255 ? la : 255));
    Check(s == ps && ps == s);
    Str back(static_cast<const unsigned char*>(ps));
    Check(back == s);

    JoinCStrs2 joined(ca, cb, ca, nullptr);
    CheckStrClass(joined);
    Check(std::strncmp(joined, ca, std::strlen(joined) < la ? std::strlen(joined) : la) == 0);

    CheckStrClass(StrToUpper(ca));
    CheckStrClass(StrToLower(ca));
    CheckStrClass(UCFirst(ca));
    CheckStrClass(LCFirst(ca));
    CheckStrClass(UCWords(ca, c0));
    CheckStrClass(LCWords(ca, 0));
    CheckStrClass(LTrim(ca, c0));
    CheckStrClass(RTrim(ca, 0));
    RTrim rt(ca, c0);
    Check(la == 0 || std::strlen(rt) >= 1);

    int n = p0 * 2 - 200;
    LPad lp(ca, n, c1 ? c1 : '.');
    CheckStrClass(lp);
    Check(std::strlen(lp) == std::size_t(std::min<long>(255, (n > 0 ? n : 0) + long(la))));
    RPad rp(ca, n, '.');
    CheckStrClass(rp);
    Repeat rep(cb, p1);
    CheckStrClass(rep);
    Check(std::strlen(rep) == std::size_t(std::min<long>(255, long(std::strlen(cb)) * (p1 > 0 ? p1 : 0))));

    StrRev rev(ca);
    CheckStrClass(rev);
    if (la <= 255) {
        StrRev twice(static_cast<const char*>(rev));  // (a StrRev argument would copy)
        Check(twice == s);
    }

    int start = p0 - 128;
    int length = p1 - 128;
    SubStr sub(ca, start, length);
    CheckStrClass(sub);
    Check(std::strlen(sub) == 0 || std::strstr(ca, sub) != nullptr);
    CheckStrClass(SubStr(ca, start * 1000003, length * 1000003));

    int count = p1 % 8;
    StrReplace rc(ca, c0, '#', &count);
    CheckStrClass(rc);
    Check(count >= 0 && count <= p1 % 8);
    int limit = -1;
    CheckStrClass(StrReplace(ca, c0, c1, &limit));
    Check(limit == 0);

    std::string from = b.substr(0, std::size_t(p0 % 4));
    std::string to = b.substr(from.size(), std::size_t(p1 % 6));
    int replaced = 1000;
    StrReplace rs(ca, from.c_str(), to.c_str(), &replaced);
    CheckStrClass(rs);
    Check(replaced >= 0 && std::size_t(replaced) <= la);
    if (from.empty() || std::strlen(from.c_str()) == 0) Check(replaced == 0 && rs == s);
    CheckStrClass(StrReplace(ca, from.c_str(), to.c_str(), p1 % 3));

    CheckStrClass(Chr(c0));
    StrDoub d(DoubStr(ca), char(p0 % 12));
    const unsigned char* dp = d;
    Check(std::memchr(dp + 1, 0, dp[0]) == nullptr);  // the text of a number holds no zero byte
}

void RoutinesOn(const std::string& a, const std::string& b, int p0, int p1)
{
    Guarded pa, pb, dst;
    pa.Set(a);
    pb.Set(b);

    // Appends never pass 255 characters.
    dst.Set(a);
    Check(AddString(pb.s, dst.s) == 0);
    Check(dst.s[0] == std::min<std::size_t>(255, std::size_t(pa.s[0]) + pb.s[0]));
    Check(AddNumToString(SInt32(UInt32(p0) * 0x01000193u - UInt32(p1)), dst.s) == 0);
    Check(AddCharToString(char(p1), dst.s) == 0);
    dst.CheckGuards();

    dst.Set(b);
    int before = dst.s[0];
    short words = CountWords(pa.s);
    Check(words >= 0 && words <= 128);
    Check(AddStringWord(char(p0 % 8), pa.s, dst.s) == 0);
    Check(dst.s[0] >= before);
    if (p0 % 8 == 0 || p0 % 8 > words) Check(dst.s[0] == before);
    dst.CheckGuards();
    Guarded self;
    self.Set(a);
    AddStringWord(char(1 + p1 % 3), self.s, self.s);
    self.CheckGuards();

    // Comparisons agree with themselves.
    short ab = CompString(pa.s, pb.s);
    short ba = CompString(pb.s, pa.s);
    Check(ab >= -1 && ab <= 1 && ab == -ba);
    Check(CompString(pa.s, pa.s) == 0);
    Check(EqualStr(pa.s, pa.s, 1, 1) && EqualStr(pa.s, pa.s, 0, 0));
    bool exact = EqualStr(pa.s, pb.s, 1, 1);
    bool caseless = EqualStr(pa.s, pb.s, 0, 1);
    bool diacless = EqualStr(pa.s, pb.s, 1, 0);
    bool loose = EqualStr(pa.s, pb.s, 0, 0);
    Check(!exact || (caseless && diacless));
    Check(!(caseless || diacless) || loose);
    Check(loose == EqualStr(pb.s, pa.s, 0, 0));
    if (exact) Check(ab == 0);

    // In-place changes keep the length or shorten.
    Guarded work;
    work.Set(a);
    LowercaseString(work.s);
    UppercaseString(work.s);
    SmartcaseString(work.s);
    Check(work.s[0] == pa.s[0]);
    StripSpaces(work.s);
    Check(work.s[0] <= pa.s[0]);
    Guarded ext;
    GetStringExtension(pa.s, ext.s, char(p1));
    Check(ext.s[0] == 0 || ext.s[0] < pa.s[0]);
    work.Set(a);
    StripStringExtension(work.s, char(p1));
    Check(work.s[0] + (ext.s[0] ? ext.s[0] + 1 : 0) <= pa.s[0]);
    StripStringArray(work.s);
    short dims = GetStringArrayDimensions(pa.s);
    Check(dims >= -2);
    SInt32 size = GetStringArraySize(pa.s, char(p0 % 4));
    if (dims < 1) Check(size == dims);
    (void)CharInPStr(char(p0), pa.s);
    work.CheckGuards();
    ext.CheckGuards();

    UInt32 code = GetCodeFromString(pa.s);
    GetStringFromCode(work.s, code);
    Check(work.s[0] == 4 && GetCodeFromString(work.s) == code);
    (void)NumStr(static_cast<const unsigned char*>(pa.s));
    double value = 0.0;
    Check(PStringToDouble(pa.s, &value) == 0);
    Check(DoubleToPString(value, short(p0 - 100), work.s) == 0);
    Check(DoubleToPString(value * 1e300, short(p1 % 20), work.s) == 0);
    work.CheckGuards();

    // Conversions.
    GuardedC c;
    char* end = PToCStr(pa.s, c.s);
    Check(end == c.s + pa.s[0] && *end == 0);
    CToPStr(c.s, work.s);
    Check(work.s[0] == std::strlen(c.s));
    Check(EqualStr(c.s, work.s) && EqualStr(work.s, c.s));
    char field[12];
    char* digits = NumToStringLength(SInt32(code), field, p1 % 16 - 2);
    Check(digits >= field && field[11] == 0 && std::strlen(digits) <= 11);
    c.CheckGuards();
    work.CheckGuards();
}

void CRoutinesOn(const std::string& a, const std::string& b, int p0, int p1)
{
    const char* ca = a.c_str();
    const char* cb = b.c_str();
    int la = int(std::strlen(ca));
    int max = p0 % 256;

    GuardedC c;
    Check(strcpymax(c.s, ca, max) == std::min(la, max));
    Check(strcatmax(c.s, cb, 255) <= 255);
    Check(int(std::strlen(c.s)) <= 255);
    Check(strcpylen(c.s, ca, p1 % 256) <= p1 % 256);
    c.CheckGuards();
    (void)strcmplen(ca, cb, p1);

    int offset = p1 - 16;
    char ch = b.empty() ? 'a' : b[0];
    int pos = strpos(ca, ch, offset);
    Check(pos == -1 || (pos >= 0 && pos < la && ca[pos] == ch && pos >= offset));
    int rpos = strrpos(ca, ch, offset);
    int cnt = strcount(ca, ch, offset);
    Check((cnt == 0) == (pos == -1) && (cnt == 0) == (rpos == -1));
    Check(rpos >= pos);
    std::string t = b.substr(0, std::size_t(p0 % 4));
    int tpos = strpos(ca, t.c_str(), offset);
    int trpos = strrpos(ca, t.c_str(), offset);
    int tcnt = strcount(ca, t.c_str(), offset);
    Check(tpos == -1 || std::strncmp(ca + tpos, t.c_str(), std::strlen(t.c_str())) == 0);
    if (std::strlen(t.c_str()) > 0) Check((tcnt == 0) == (tpos == -1) && (tcnt == 0) == (trpos == -1));
    Check(tcnt >= 0 && tcnt <= la + 1);
    (void)CharInCStr(ch, ca);

    // strtok2 walks the whole text: the pieces and delimiters add up to it.
    std::string copy = a.substr(0, std::size_t(la));
    std::string delimiter = t.empty() ? std::string(",") : t;
    std::size_t dl = std::strlen(delimiter.c_str());
    if (dl == 0) return;
    std::size_t total = 0;
    int pieces = 0;
    for (char* piece = strtok2(copy.data(), delimiter.c_str()); piece; piece = strtok2(nullptr, delimiter.c_str())) {
        total += std::strlen(piece);
        ++pieces;
        Check(pieces <= la + 1);
    }
    Check(total + std::size_t(pieces - 1) * dl == std::size_t(la));
    Check(strtok2_spot == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    int p0 = data[0];
    int p1 = data[1];
    const char* rest = reinterpret_cast<const char*>(data + 2);
    std::size_t restSize = size - 2;
    const void* split = std::memchr(rest, 0xFF, restSize);
    std::size_t aSize = split ? std::size_t(static_cast<const char*>(split) - rest) : restSize;
    std::string a(rest, aSize);
    std::string b = split ? std::string(rest + aSize + 1, restSize - aSize - 1) : std::string();

    TemporariesOn(a, b, p0, p1);
    RoutinesOn(a, b, p0, p1);
    CRoutinesOn(a, b, p0, p1);
    return 0;
}

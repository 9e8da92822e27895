#include "platform/OSUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>

namespace mac {
namespace {

// Gestalt answers replaced by SetGestaltValue.
std::map<OSType, SInt32>& GestaltOverrides()
{
    static std::map<OSType, SInt32> overrides;
    return overrides;
}

// 'snd ' attributes: stereo capability (0), stereo mixing (1), sound
// input/output present (3), 16-bit sound I/O (7), double-buffered play (10),
// multiple channels (11), 16-bit audio (12).
constexpr SInt32 kSoundAttributes = (1 << 0) | (1 << 1) | (1 << 3) | (1 << 7) | (1 << 10) | (1 << 11) | (1 << 12);

bool fixedDateSet = false;
UInt32 fixedDate = 0;

constexpr SInt64 kSecondsFrom1904To1970 = 2082844800;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
SInt64 DaysFromCivil(SInt64 y, SInt64 m, SInt64 d)
{
    y -= m <= 2;
    const SInt64 era = (y >= 0 ? y : y - 399) / 400;
    const SInt64 yoe = y - era * 400;
    const SInt64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const SInt64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(SInt64 z, SInt64* y, SInt64* m, SInt64* d)
{
    z += 719468;
    const SInt64 era = (z >= 0 ? z : z - 146096) / 146097;
    const SInt64 doe = z - era * 146097;
    const SInt64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const SInt64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const SInt64 mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = yoe + era * 400 + (*m <= 2);
}

// Unicode characters of Mac Roman 0x80..0xFF.
constexpr UInt16 kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Lower-case accented letters of Mac Roman and their upper-case partners.
constexpr UInt8 kUpperPairs[][2] = {
    {0x87, 0xE7}, {0x88, 0xCB}, {0x89, 0xE5}, {0x8A, 0x80}, {0x8B, 0xCC}, {0x8C, 0x81}, {0x8D, 0x82},
    {0x8E, 0x83}, {0x8F, 0xE9}, {0x90, 0xE6}, {0x91, 0xE8}, {0x92, 0xEA}, {0x93, 0xED}, {0x94, 0xEB},
    {0x95, 0xEC}, {0x96, 0x84}, {0x97, 0xEE}, {0x98, 0xF1}, {0x99, 0xEF}, {0x9A, 0x85}, {0x9B, 0xCD},
    {0x9C, 0xF2}, {0x9D, 0xF4}, {0x9E, 0xF3}, {0x9F, 0x86}, {0xBE, 0xAE}, {0xBF, 0xAF}, {0xCF, 0xCE},
    {0xD8, 0xD9},
};

struct UpperTable {
    UInt8 map[256];
    constexpr UpperTable() : map{}
    {
        for (int i = 0; i < 256; ++i) map[i] = UInt8(i >= 'a' && i <= 'z' ? i - 32 : i);
        for (const auto& p : kUpperPairs) map[p[0]] = p[1];
    }
};
constexpr UpperTable kUpper;

void AppendUTF8(std::string* out, UInt32 u)
{
    if (u < 0x80) {
        out->push_back(char(u));
    } else if (u < 0x800) {
        out->push_back(char(0xC0 | (u >> 6)));
        out->push_back(char(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out->push_back(char(0xE0 | (u >> 12)));
        out->push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(char(0x80 | (u & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (u >> 18)));
        out->push_back(char(0x80 | ((u >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(char(0x80 | (u & 0x3F)));
    }
}

// Decodes one UTF-8 character at text[*i]; false for malformed, overlong or
// surrogate sequences.
bool NextUTF8(const UInt8* text, std::size_t length, std::size_t* i, UInt32* out)
{
    UInt8 b = text[*i];
    int extra;
    UInt32 u;
    UInt32 minimum;
    if (b < 0x80) {
        *out = b;
        ++*i;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1, u = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, u = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, u = b & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (length - *i <= std::size_t(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
        UInt8 c = text[*i + std::size_t(k)];
        if ((c & 0xC0) != 0x80) return false;
        u = (u << 6) | (c & 0x3F);
    }
    if (u < minimum || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    *i += std::size_t(extra) + 1;
    *out = u;
    return true;
}

}  // namespace

OSErr Gestalt(OSType selector, SInt32* response)
{
    if (!response) return paramErr;
    auto found = GestaltOverrides().find(selector);
    if (found != GestaltOverrides().end()) {
        *response = found->second;
        return noErr;
    }
    if (selector == FourCC("sysv")) {
        *response = kSystemVersionResponse;
    } else if (selector == FourCC("fold")) {
        *response = 1 << gestaltFindFolderPresent;
    } else if (selector == FourCC("evnt")) {
        *response = 1 << gestaltAppleEventsPresent;
    } else if (selector == FourCC("snd ")) {
        *response = kSoundAttributes;
    } else if (selector == FourCC("SAVR")) {
        *response = 0;
    } else {
        return gestaltUndefSelectorErr;
    }
    return noErr;
}

OSErr SetGestaltValue(OSType selector, SInt32 value)
{
    GestaltOverrides()[selector] = value;
    return noErr;
}

OSErr DeleteGestaltValue(OSType selector)
{
    return GestaltOverrides().erase(selector) ? noErr : gestaltUndefSelectorErr;
}

SInt32 OpenFileDescriptorCount()
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return 0;
    SInt32 count = 0;
    while (struct dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count > 0 ? count - 1 : 0;
}

int ReadSystemSetting(const char* name, char* text, std::size_t capacity, std::size_t* length)
{
    if (!text || !capacity || !length) return EINVAL;
    if (!name) return ENOENT;
    // Settings live under /proc/sys, one folder per level of the dotted
    // name. Only plain names are looked up.
    std::string path = "/proc/sys/";
    bool levelStart = true;
    for (const char* c = name; *c; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                           *c == '_' || *c == '-';
        if (*c == '.' && !levelStart) {
            path += '/';
            levelStart = true;
        } else if (plain) {
            path += *c;
            levelStart = false;
        } else {
            return ENOENT;
        }
    }
    if (levelStart) return ENOENT;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const ssize_t got = read(fd, text, capacity - 1);
    const int readErrno = errno;
    close(fd);
    if (got < 0) return readErrno;
    text[got] = 0;
    *length = std::size_t(got);
    return 0;
}

UInt32 MacSecondsFromUnixTime(SInt64 unixSeconds)
{
    time_t t = time_t(unixSeconds);
    struct tm local;
    SInt64 offset = 0;
    if (localtime_r(&t, &local)) offset = local.tm_gmtoff;
    SInt64 mac = unixSeconds + offset + kSecondsFrom1904To1970;
    if (mac < 0) return 0;
    if (mac > SInt64(0xFFFFFFFFu)) return 0xFFFFFFFFu;
    return UInt32(mac);
}

void SetDateTimeForTesting(const UInt32* secs)
{
    fixedDateSet = secs != nullptr;
    fixedDate = secs ? *secs : 0;
}

void GetDateTime(UInt32* secs)
{
    if (!secs) return;
    *secs = fixedDateSet ? fixedDate : MacSecondsFromUnixTime(SInt64(time(nullptr)));
}

void SecondsToDate(UInt32 secs, DateTimeRec* d)
{
    if (!d) return;
    SInt64 days = SInt64(secs / 86400) - kSecondsFrom1904To1970 / 86400;
    UInt32 rest = secs % 86400;
    SInt64 y, m, day;
    CivilFromDays(days, &y, &m, &day);
    d->year = SInt16(y);
    d->month = SInt16(m);
    d->day = SInt16(day);
    d->hour = SInt16(rest / 3600);
    d->minute = SInt16(rest / 60 % 60);
    d->second = SInt16(rest % 60);
    // 1 January 1904 was a Friday (6).
    d->dayOfWeek = SInt16((secs / 86400 + 5) % 7 + 1);
}

void DateToSeconds(const DateTimeRec* d, UInt32* secs)
{
    if (!d || !secs) return;
    // Months out of range carry into the year; the rest carries through the
    // day count.
    SInt64 month0 = SInt64(d->month) - 1;
    SInt64 year = d->year + (month0 >= 0 ? month0 / 12 : (month0 - 11) / 12);
    month0 -= (year - d->year) * 12;
    SInt64 days = DaysFromCivil(year, month0 + 1, 1) + (SInt64(d->day) - 1);
    SInt64 total = (days + kSecondsFrom1904To1970 / 86400) * 86400 + SInt64(d->hour) * 3600 + SInt64(d->minute) * 60 +
                   SInt64(d->second);
    *secs = UInt32(UInt64(total));  // wraps like the 32-bit counter
}

UInt16 MacRomanToUnicodeChar(UInt8 c) { return c < 0x80 ? c : kMacRomanHigh[c - 0x80]; }

bool UnicodeCharToMacRoman(UInt32 u, UInt8* out)
{
    if (u < 0x80) {
        *out = UInt8(u);
        return true;
    }
    for (int i = 0; i < 128; ++i) {
        if (kMacRomanHigh[i] == u) {
            *out = UInt8(0x80 + i);
            return true;
        }
    }
    return false;
}

UInt8 MacRomanUpper(UInt8 c) { return kUpper.map[c]; }

bool EqualMacRomanIgnoringCase(const UInt8* a, std::size_t aLength, const UInt8* b, std::size_t bLength)
{
    if (aLength != bLength) return false;
    for (std::size_t i = 0; i < aLength; ++i) {
        if (kUpper.map[a[i]] != kUpper.map[b[i]]) return false;
    }
    return true;
}

std::string MacRomanToUTF8(const UInt8* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) AppendUTF8(&out, MacRomanToUnicodeChar(text[i]));
    return out;
}

bool UTF8ToMacRoman(const char* text, std::size_t length, std::string* out)
{
    out->clear();
    const UInt8* bytes = reinterpret_cast<const UInt8*>(text);
    std::size_t i = 0;
    while (i < length) {
        UInt32 u;
        UInt8 c;
        if (!NextUTF8(bytes, length, &i, &u) || !UnicodeCharToMacRoman(u, &c)) return false;
        out->push_back(char(c));
    }
    return true;
}

bool MacRomanToUTF16(const UInt8* text, std::size_t length, UInt16* out, std::size_t capacity, std::size_t* outLength)
{
    // Every Mac Roman character is in the Basic Multilingual Plane: one unit each.
    if (length > capacity) return false;
    for (std::size_t i = 0; i < length; ++i) out[i] = MacRomanToUnicodeChar(text[i]);
    if (outLength) *outLength = length;
    return true;
}

bool UTF16ToMacRoman(const UInt16* text, std::size_t length, std::string* out)
{
    out->clear();
    for (std::size_t i = 0; i < length; ++i) {
        UInt8 c;
        // A surrogate is never a Mac Roman character.
        if (!UnicodeCharToMacRoman(text[i], &c)) return false;
        out->push_back(char(c));
    }
    return true;
}

}  // namespace mac

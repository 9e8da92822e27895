#include "engine/core/TextCodecs.h"

#include <cstring>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of one digit as hexToChar counts it.
unsigned DigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 87u;
    if (c >= 'A' && c <= 'Z') return c - 55u;
    return c;
}

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The six-bit value of a Base64 character (only called on is_base64 characters).
unsigned Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26u;
    if (c >= '0' && c <= '9') return c - '0' + 52u;
    return c == '+' ? 62u : 63u;
}

int CLength(const char* s) { return s ? int(strnlen(s, 0x7FFFFFFF)) : 0; }

}  // namespace

// ===========================================================================
// Hexadecimal
// ===========================================================================

UInt16 charToHex(unsigned char c) { return UInt16((UInt16(kHexDigits[c >> 4]) << 8) | UInt8(kHexDigits[c & 15])); }

unsigned char hexToChar(UInt16 digits)
{
    return static_cast<unsigned char>(DigitValue(UInt8(digits >> 8)) * 16u + DigitValue(UInt8(digits)));
}

int stringToHex(const char* src, int n, char* dst)
{
    if (!dst) return 0;
    if (!src || n < 0) n = 0;
    for (int i = 0; i < n; ++i) {
        UInt16 d = charToHex(static_cast<unsigned char>(src[i]));
        dst[2 * i] = char(d >> 8);
        dst[2 * i + 1] = char(d & 0xFF);
    }
    dst[2 * n] = 0;
    return 2 * n;
}

int hexToString(const char* src, int n, char* dst)
{
    if (!src || !dst || n < 0) return 0;
    for (int i = 0; i + 1 < n; i += 2)
        dst[i / 2] = char(hexToChar(UInt16((UInt8(src[i]) << 8) | UInt8(src[i + 1]))));
    return n / 2;
}

// ===========================================================================
// URL escapes
// ===========================================================================

int urlencode(const char* src, char* dst, int n, int max)
{
    if (!dst) return 0;
    if (!src) {
        dst[0] = 0;
        return 0;
    }
    if (n < 0) n = CLength(src);
    if (max < 0) max = (SInt64(n) * 3 > 0x7FFFFFFF) ? 0x7FFFFFFF : n * 3;
    int out = 0;
    int i = 0;
    for (; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(src[i]);
        if (IsAsciiAlnum(c) || c == '-' || c == '_') {
            if (out >= max) break;
            dst[out++] = char(c);
        } else {
            if (max - out < 3) break;
            UInt16 d = charToHex(c);
            dst[out++] = '%';
            dst[out++] = char(d >> 8);
            dst[out++] = char(d & 0xFF);
        }
    }
    dst[out] = 0;
    return i;
}

int urldecode(const char* src, char* dst, int n, int max)
{
    if (!dst) return 0;
    if (!src) {
        dst[0] = 0;
        return 0;
    }
    if (n < 0) n = CLength(src);
    if (max < 0) max = n;
    int out = 0;
    int i = 0;
    while (i < n && out < max) {
        unsigned char c = static_cast<unsigned char>(src[i]);
        if (c == '+') {
            dst[out++] = ' ';
            i++;
        } else if (c == '%') {
            if (i + 1 >= n) break;  // a lone '%' at the end: left unconsumed
            if (i + 2 >= n) {
                dst[out++] = char(DigitValue(static_cast<unsigned char>(src[i + 1])) & 0xFF);
                i += 2;
            } else {
                dst[out++] = char(hexToChar(UInt16((UInt8(src[i + 1]) << 8) | UInt8(src[i + 2]))));
                i += 3;
            }
        } else {
            dst[out++] = char(c);
            i++;
        }
    }
    dst[out] = 0;
    return i;
}

// ===========================================================================
// Backslash escapes
// ===========================================================================

int addslashes(const char* src, char* dst, int n, int max)
{
    if (!dst) return 0;
    if (!src) {
        dst[0] = 0;
        return 0;
    }
    if (n < 0) n = CLength(src);
    if (max < 0) max = (SInt64(n) * 2 > 0x7FFFFFFF) ? 0x7FFFFFFF : n * 2;
    int out = 0;
    for (int i = 0; i < n; ++i) {
        char c = src[i];
        if (c == '\'' || c == '"' || c == '\\' || c == 0) {
            if (max - out < 2) break;
            dst[out++] = '\\';
            dst[out++] = c ? c : '0';
        } else {
            if (out >= max) break;
            dst[out++] = c;
        }
    }
    dst[out] = 0;
    return out;
}

int stripslashes(const char* src, char* dst, int max)
{
    if (!dst) return 0;
    if (!src) {
        dst[0] = 0;
        return 0;
    }
    int n = CLength(src);
    if (max < 0) max = n;
    int out = 0;
    for (int i = 0; i < n && out < max; ++i) {
        char c = src[i];
        if (c == '\\') {
            if (++i >= n) break;  // a backslash at the very end
            c = src[i] == '0' ? 0 : src[i];
        }
        dst[out++] = c;
    }
    dst[out] = 0;
    return out;
}

// ===========================================================================
// Base64
// ===========================================================================

UInt32 base64_encodeSizeNeeded(UInt32 n)
{
    if (n == 0) return 0;
    UInt64 size = UInt64(n) * 4 / 3 + 5;
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : UInt32(size);
}

UInt32 base64_decodeSizeNeeded(UInt32 n)
{
    if (n == 0) return 0;
    return UInt32((UInt64(n) * 3 + 12) / 4);
}

bool is_base64(unsigned char c) { return IsAsciiAlnum(c) || c == '+' || c == '/'; }

int base64_encode(const void* src, char* dst, int n, int max)
{
    if (!dst) return -1;
    const UInt8* in = static_cast<const UInt8*>(src);
    if (!in) n = 0;
    if (n < 0) n = CLength(static_cast<const char*>(src));
    if (max < 0) max = kBase64DefaultMax;
    SInt64 needed = (SInt64(n) + 2) / 3 * 4;
    if (needed > max) {
        dst[0] = 0;
        return -1;
    }
    int out = 0;
    int i = 0;
    for (; i + 3 <= n; i += 3) {
        UInt32 group = (UInt32(in[i]) << 16) | (UInt32(in[i + 1]) << 8) | in[i + 2];
        dst[out++] = kBase64Alphabet[(group >> 18) & 63];
        dst[out++] = kBase64Alphabet[(group >> 12) & 63];
        dst[out++] = kBase64Alphabet[(group >> 6) & 63];
        dst[out++] = kBase64Alphabet[group & 63];
    }
    if (int rest = n - i) {
        UInt32 group = UInt32(in[i]) << 16;
        if (rest == 2) group |= UInt32(in[i + 1]) << 8;
        dst[out++] = kBase64Alphabet[(group >> 18) & 63];
        dst[out++] = kBase64Alphabet[(group >> 12) & 63];
        dst[out++] = rest == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        dst[out++] = '=';
    }
    dst[out] = 0;
    return out;
}

int base64_decode(const char* src, void* dst, int n, int max)
{
    if (!src || !dst) return 0;
    if (n < 0) n = CLength(src);
    if (max < 0) max = kBase64DefaultMax;
    UInt8* out = static_cast<UInt8*>(dst);
    int written = 0;
    UInt32 group = 0;
    int inGroup = 0;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(src[i]);
        if (c == '=' || !is_base64(c)) break;
        group = (group << 6) | Base64Value(c);
        if (++inGroup == 4) {
            for (int k = 2; k >= 0; --k) {
                if (written >= max) return -1;
                out[written++] = UInt8(group >> (8 * k));
            }
            group = 0;
            inGroup = 0;
        }
    }
    // A final group of k characters holds k - 1 whole bytes; one character alone holds none.
    if (inGroup >= 2) {
        group <<= 6 * (4 - inGroup);
        for (int k = 0; k < inGroup - 1; ++k) {
            if (written >= max) return -1;
            out[written++] = UInt8(group >> (16 - 8 * k));
        }
    }
    return written;
}

// ===========================================================================
// Parsers
// ===========================================================================

int ParseUrl(char* url, char** scheme, char** host, char** port, char** user, char** password, char** path,
             char** query, char** fragment)
{
    char* parts[8] = {};  // scheme, host, port, user, password, path, query, fragment
    int result = 0;
    if (url) {
        result = 1;
        char* rest = url;
        if (char* sep = std::strstr(url, "://")) {
            parts[0] = url;
            *sep = 0;
            // Drop the two slashes: the rest moves up behind the zero.
            std::memmove(sep + 1, sep + 3, std::strlen(sep + 3) + 1);
            rest = sep + 1;
        }
        if (char* slash = std::strchr(rest, '/')) {
            *slash = 0;
            parts[5] = slash + 1;
            if (char* hash = std::strchr(parts[5], '#')) {
                *hash = 0;
                parts[7] = hash + 1;
            }
            if (char* question = std::strchr(parts[5], '?')) {
                *question = 0;
                parts[6] = question + 1;
            }
        }
        char* hostPart = rest;
        if (char* at = std::strrchr(rest, '@')) {
            *at = 0;
            parts[3] = rest;
            hostPart = at + 1;
            if (char* colon = std::strchr(parts[3], ':')) {
                *colon = 0;
                parts[4] = colon + 1;
            }
        }
        parts[1] = hostPart;
        if (char* colon = std::strchr(hostPart, ':')) {
            *colon = 0;
            parts[2] = colon + 1;
        }
    }
    char** outs[8] = {scheme, host, port, user, password, path, query, fragment};
    for (int i = 0; i < 8; ++i)
        if (outs[i]) *outs[i] = parts[i];
    return result;
}

char* FindTags(char* text, char** after)
{
    // strtok's scan across calls, kept here so that other users of strtok
    // do not disturb it.
    static char* scan = nullptr;
    for (char* token = strtok_r(text, "<", &scan); token; token = strtok_r(nullptr, "<", &scan)) {
        if (token[0] == '/') continue;
        char* close = std::strchr(token, '>');
        if (!close) continue;
        *close = 0;
        if (after) *after = close + 1;
        return token;
    }
    return nullptr;
}

SInt32 ParseNum(const char* s, unsigned char* ok)
{
    if (ok) *ok = 0;
    if (!s) return 0;
    int i = 0;
    while (s[i] == '+' || s[i] == '0' || s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n') ++i;
    bool negative = s[i] == '-';
    if (negative) ++i;
    SInt64 value = 0;
    for (; s[i]; ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        if (value <= 0x80000000LL) value = value * 10 + (s[i] - '0');
    }
    if (negative) value = -value;
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    if (value < -0x7FFFFFFFLL - 1) value = -0x7FFFFFFFLL - 1;
    if (ok) *ok = 1;
    return SInt32(value);
}

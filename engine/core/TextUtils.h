// The engine's strings: the string temporaries, small
// value classes that build a C string or a length-prefixed string in their
// constructor and hand it on through an implicit conversion, and the free
// routines on length-prefixed strings (Str255: a length byte, then at most 255
// characters) and zero-terminated C strings.
//
// Nothing here allocates. Characters are Mac Roman bytes; case folding is
// ASCII only (A-Z, a-z) unless a routine says it uses the C library's
// toupper/tolower (the "C" locale: ASCII too), except the case- and
// diacritic-insensitive forms of EqualStr, which use the Mac Roman tables
// below. Status results: 0 for success, -1 for a null pointer argument.
#pragma once

#include <cstdio>
#include <type_traits>

#include "platform/MacTypes.h"

// ---------------------------------------------------------------------------
// String temporaries
// ---------------------------------------------------------------------------

// Base of every C-string temporary: a 256-byte buffer holding a zero-terminated
// string of at most 255 characters. The constructor leaves the buffer as it
// is; each derived constructor writes the text and its terminator.
class StrClass {
public:
    operator const char*() const { return str; }

protected:
    StrClass() {}
    char str[256];
};

// Base of every length-prefixed temporary: a Str255. The constructor leaves
// the buffer as it is.
class PStrClass {
public:
    operator const unsigned char*() const { return pstr; }

protected:
    PStrClass() {}
    Str255 pstr;
};

// strcmp gives 0.
bool operator==(const StrClass& a, const StrClass& b);
// The C string has exactly the characters of the length-prefixed one.
bool operator==(const StrClass& a, const PStrClass& b);
bool operator==(const PStrClass& a, const StrClass& b);
// EqualStr(a, b, 1, 1): case and diacritical marks significant.
bool operator==(const PStrClass& a, const PStrClass& b);
// Added: without these, `Str == "text"` would silently compare two
// pointers through the conversion operators. They compare the texts instead
// (strcmp; EqualStr(a, b, 1, 1)); a null pointer equals nothing.
bool operator==(const StrClass& a, const char* b);
bool operator==(const PStrClass& a, const unsigned char* b);

// The arguments the formatting forms of Str accept after the format: the
// eight classic types (const char*, char, unsigned char, long, unsigned long,
// int, unsigned int, double) and whatever C varargs would take with the same
// meaning (other arithmetic types, enumerations, pointers); a C-string
// temporary is passed on as its text. They reach snprintf with the default
// argument promotions, as through "...".
template <typename T>
concept StrFormatArgument = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
                            std::is_null_pointer_v<T> || std::is_base_of_v<StrClass, T>;

namespace textutils_detail {
template <typename T>
constexpr auto FormatArgument(const T& value)
{
    if constexpr (std::is_base_of_v<StrClass, T>)
        return static_cast<const char*>(value);
    else
        return value;
}
// snprintf(out, 256, format, args...) into a scratch buffer then copied, so
// that arguments may point into `out`. A null format gives the empty string.
template <typename... Args>
void Format(char* out, const char* format, const Args&... args)
{
    if (!format) {
        out[0] = 0;
        return;
    }
    char scratch[256];
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#endif
    int n = std::snprintf(scratch, sizeof scratch, format, FormatArgument(args)...);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    if (n < 0) scratch[0] = 0;  // an encoding error: nothing sensible was written
    for (int i = 0; i < 256; ++i) {
        out[i] = scratch[i];
        if (!scratch[i]) break;
    }
}
}  // namespace textutils_detail

class Str : public StrClass {
public:
    // The empty string.
    Str() { str[0] = 0; }
    // At most 255 characters of `s` (null gives the empty string).
    Str(const char* s) { set(s); }
    // The characters of the length-prefixed `p`, zero-terminated.
    Str(const unsigned char* p) { set(p); }
    // Any C-string temporary, whole buffer copied.
    Str(const StrClass& other) { set(static_cast<const char*>(other)); }
    // Formats like vsnprintf(buffer, 256, format, first, rest...): the text is
    // cut at 255 characters. Str("%d", 42) is "42"; Str("%s-%d", "a", 5) is "a-5".
    template <StrFormatArgument First, StrFormatArgument... Rest>
    Str(const char* format, First first, Rest... rest)
    {
        textutils_detail::Format(str, format, first, rest...);
    }

    Str& operator=(const char* s) { return set(s); }
    Str& operator=(const unsigned char* p) { return set(p); }
    Str& operator=(const StrClass& other) { return set(static_cast<const char*>(other)); }

    Str& set(const char* s);
    Str& set(const unsigned char* p);
    // The formatting form on an existing object; when `format` is the object's
    // own buffer nothing changes.
    template <StrFormatArgument First, StrFormatArgument... Rest>
    Str& set(const char* format, First first, Rest... rest)
    {
        if (format != str) textutils_detail::Format(str, format, first, rest...);
        return *this;
    }

    // The number of characters.
    int len() const;
};

// The first 255 characters of `s` (fewer if shorter; null gives the empty
// string) as a length-prefixed string.
class PStr : public PStrClass {
public:
    PStr(const char* s);
    // Added: a copy of any length-prefixed temporary.
    PStr(const PStrClass& other);
    PStr& operator=(const PStrClass& other);
};

// True when an argument list for a varargs join holds something other than
// pointers: a class object (a temporary, which "..." would pass by value) or
// an integer (0 as the terminator, too narrow for a pointer).
template <typename... Args>
concept JoinArgumentsNotAllPointers =
    ((!std::is_pointer_v<std::decay_t<Args>> && !std::is_null_pointer_v<std::decay_t<Args>>) || ...);

// The concatenation of the arguments up to the first null pointer, each
// appended with strcatmax(buffer, argument, 255). C varargs: the list must end
// with a null pointer (nullptr), and temporaries must be passed as
// (const char*) casts: JoinCStrs2(folder, "/", (const char*)name, nullptr).
class JoinCStrs2 : public StrClass {
public:
    JoinCStrs2(const char* first, ...) __attribute__((sentinel));
    // Any argument other than a pointer is refused at compile time.
    template <typename... Args>
        requires JoinArgumentsNotAllPointers<Args...>
    JoinCStrs2(const char* first, Args&&... rest) = delete;
};

// The concatenation of the length-prefixed arguments up to the first null
// pointer, each appended with AddString: at most 255 characters. C varargs,
// ended by nullptr; pass temporaries as (const unsigned char*).
class JoinPStrs2 : public PStrClass {
public:
    JoinPStrs2(const unsigned char* first, ...) __attribute__((sentinel));
    template <typename... Args>
        requires JoinArgumentsNotAllPointers<Args...>
    JoinPStrs2(const unsigned char* first, Args&&... rest) = delete;
};

// DoubleToPString(value, places, buffer): at most `places` decimals, trailing
// zeros and a trailing point removed; NaN gives the empty string.
class StrDoub : public PStrClass {
public:
    StrDoub(double value, char places);
};

// The one-character string `c`; a zero `c` gives the empty string.
class Chr : public StrClass {
public:
    Chr(char c);
};

// Each of the following copies from a C-string source (null: the empty
// string) and stops at 255 characters.

// Every character through the C library's toupper.
class StrToUpper : public StrClass {
public:
    StrToUpper(const char* s);
};
// Every character through the C library's tolower.
class StrToLower : public StrClass {
public:
    StrToLower(const char* s);
};
// The first character through toupper, the rest unchanged.
class UCFirst : public StrClass {
public:
    UCFirst(const char* s);
};
// The first character through tolower, the rest unchanged.
class LCFirst : public StrClass {
public:
    LCFirst(const char* s);
};
// Each character that begins a word through toupper. With a non-zero
// separator a word begins at a character other than the separator that follows
// the separator; with 0, at a non-white-space character after white space. The
// first character counts as preceded by the separator (a space for 0).
class UCWords : public StrClass {
public:
    UCWords(const char* s, char separator = 0);
};
// The same through tolower.
class LCWords : public StrClass {
public:
    LCWords(const char* s, char separator = 0);
};
// `s` without its leading run of `c` (white space when `c` is 0).
class LTrim : public StrClass {
public:
    LTrim(const char* s, char c = 0);
};
// `s` without its trailing run of `c` (white space when `c` is 0); the first
// character is always kept.
class RTrim : public StrClass {
public:
    RTrim(const char* s, char c = 0);
};
// Exactly `n` copies of `c` (none for n <= 0), then `s`; cut at 255.
class LPad : public StrClass {
public:
    LPad(const char* s, int n, char c);
};
// `s`, then exactly `n` copies of `c`; cut at 255.
class RPad : public StrClass {
public:
    RPad(const char* s, int n, char c);
};
// `s` repeated `n` times, cut at 255; an empty `s` or n <= 0 gives "".
class Repeat : public StrClass {
public:
    Repeat(const char* s, int n);
};
// The characters of `s` in reverse order; of a source longer than 255
// characters, its last 255, reversed.
class StrRev : public StrClass {
public:
    StrRev(const char* s);
};
// A scripting-language substring: a negative start counts from the end
// (clamped to 0); a start at or past the end gives ""; a negative length drops
// that many characters from the end of the run, a non-negative one takes at
// most that many; cut at 255.
class SubStr : public StrClass {
public:
    SubStr(const char* s, int start, int length);
};
// `s` with occurrences of `from` replaced by `to`. The limit is *count when
// `count` is non-null, otherwise 0x7FFFFFF; the number of replacements made is
// stored back through `count`. The forms with an int count use it as the limit
// and report nothing. A limit of 0 or less replaces nothing. The string forms
// stop replacing when the buffer holds 255 characters; an empty (or null)
// `from` replaces nothing, reports 0 and leaves a copy of `s` (cut at 255). A
// null `to` counts as "".
class StrReplace : public StrClass {
public:
    StrReplace(const char* s, char from, char to, int* count = nullptr);
    StrReplace(const char* s, char from, char to, int count);
    StrReplace(const char* s, const char* from, const char* to, int* count = nullptr);
    StrReplace(const char* s, const char* from, const char* to, int count);
};

// ---------------------------------------------------------------------------
// String routines
// ---------------------------------------------------------------------------

// Length-prefixed strings. The capacity of a destination is the caller's
// affair (a Str255 unless a routine says otherwise).

OSErr CopyString(const unsigned char* src, unsigned char* dst);
// Appends `src`; the result is capped at 255 characters.
OSErr AddString(const unsigned char* src, unsigned char* dst);
// All 256 bytes to zero.
OSErr ClearString(unsigned char* s);
// Appends the decimal form of `n` (a leading "-" for negatives).
OSErr AddNumToString(SInt32 n, unsigned char* dst);
// Appends one character (dropped when `dst` holds 255 already).
OSErr AddCharToString(char c, unsigned char* dst);
// The number of runs of characters other than the space (0 for null).
short CountWords(const unsigned char* s);
// Appends word `n` (from 1) of `src` to `dst`; nothing when `n` is 0 or less
// or more than CountWords(src); stops when `dst` holds 255 characters.
OSErr AddStringWord(char n, const unsigned char* src, unsigned char* dst);
// -1, 0 or 1, without regard to ASCII case; an equal common part puts the
// shorter first; the empty string sorts before any other (null counts as "").
short CompString(const unsigned char* a, const unsigned char* b);
// The Toolbox's EqualString: equal lengths and equal characters, where a zero
// `caseSensitive` folds letters to upper case and a zero `diacSensitive` strips
// diacritical marks, both through the Mac Roman tables below. Null pointers
// are never equal.
bool EqualStr(const unsigned char* a, const unsigned char* b, Boolean caseSensitive = 1, Boolean diacSensitive = 1);
// (spare) A-Z to a-z in place.
OSErr LowercaseString(unsigned char* s);
// a-z to A-Z in place.
OSErr UppercaseString(unsigned char* s);
// In place: the first character and every one after a space or a non-breaking
// space (0xCA) upper-cased, every other letter lower-cased (ASCII).
OSErr SmartcaseString(unsigned char* s);
// (spare) In place: removes leading and trailing spaces and non-breaking
// spaces and turns each inner run of them into one space.
OSErr StripSpaces(unsigned char* s);
// (spare) 1 when `c` occurs in `s`, else 0.
Boolean CharInPStr(char c, const unsigned char* s);
// (spare) `ext` receives everything after the first `sep` in `s` (empty when
// there is none).
OSErr GetStringExtension(const unsigned char* s, unsigned char* ext, char sep);
// Cuts `s` before its first `sep`; unchanged when there is none.
OSErr StripStringExtension(unsigned char* s, char sep);
// StripStringExtension(s, '['): "Sprites[3]" becomes "Sprites".
OSErr StripStringArray(unsigned char* s);
// The number of "[" when it equals the number of "]", else -2; -1 for null.
short GetStringArrayDimensions(const unsigned char* s);
// (spare) The number inside bracket pair `dim` (from 0; read as StringToNum
// reads it): "Grid[4][7]" gives 4 for 0 and 7 for 1. -3 when `dim` is not
// below the number of dimensions (or negative); the result of
// GetStringArrayDimensions when that is below 1.
SInt32 GetStringArraySize(const unsigned char* s, char dim);
// (spare) The code whose bytes, most significant first, are the first four
// characters of `s`, missing ones taken as spaces (null: 0).
UInt32 GetCodeFromString(const unsigned char* s);
// `dst` becomes the four characters of `code`, most significant first.
OSErr GetStringFromCode(unsigned char* dst, UInt32 code);
// (spare) The Toolbox's StringToNum: an optional sign, then every character's
// low four bits taken as a digit, in 32-bit wraparound arithmetic.
SInt32 NumStr(const unsigned char* s);
// (spare) PStringToDouble of `s`.
double DoubStr(const unsigned char* s);
// "" gives NaN, "." 0.0, anything else sscanf "%lf" (0.0 when it does not
// convert).
OSErr PStringToDouble(const unsigned char* s, double* out);
// `v` with "%.<places>f", then up to `places` trailing "0" and a trailing "."
// removed; NaN gives "". A negative `places` counts as 0; the text is cut at
// 255 characters (trailing zeros are only removed from a text with a point).
OSErr DoubleToPString(double v, short places, unsigned char* dst);

// Conversions between the forms.

// (spare) The first 255 characters of `c` as a length-prefixed string; returns `p`.
unsigned char* CToPStr(const char* c, unsigned char* p);
// (spare) The characters of `p`, zero-terminated; returns the terminator's address.
char* PToCStr(const unsigned char* p, char* c);
// (spare) StringToNum of PStr(s).
SInt32 NumStr(const char* s);
// (spare) PStringToDouble of PStr(s).
double DoubStr(const char* s);
// (spare) The decimal `n` preceded by zeros to min(width, 11) characters in
// all (a "-" first for negatives: -5 in width 4 is "-005"). The text is written
// right-aligned in the 12 bytes of `dst` (ending with the terminator at
// dst[11]); the result is the address where it begins.
char* NumToStringLength(SInt32 n, char* dst, int width);

// C strings.

// 1 when `c` (not zero) occurs in `s`, else 0.
Boolean CharInCStr(char c, const char* s);
// Space, form feed, line feed, carriage return, tab and vertical tab.
bool WhiteSpace(char c);
// (spare) strcmp gives 0 (null pointers are never equal).
bool EqualStr(const char* a, const char* b);
// (spare) The C string has exactly the characters of the length-prefixed one.
bool EqualStr(const char* a, const unsigned char* b);
bool EqualStr(const unsigned char* a, const char* b);
// (spare) strncpy of `len` characters, then a terminator after them (dst[len]);
// returns the resulting length.
int strcpylen(char* dst, const char* src, int len);
// (spare) Copies min(strlen(src), max) characters and terminates; returns the
// resulting length.
int strcpymax(char* dst, const char* src, int max);
// Appends as much of `src` as keeps `dst` at `max` characters at most (a `dst`
// already longer stays as it is); returns the resulting length.
int strcatmax(char* dst, const char* src, int max);
// (spare) 0 when the first `n` characters agree (a common terminator ends the
// comparison early), else 1.
int strcmplen(const char* a, const char* b, int n);
// The index of the first `c` (not zero) at `offset` or later, else -1. A
// negative offset counts as 0; one past the end gives -1.
int strpos(const char* s, char c, int offset = 0);
// The index of the first occurrence of `t` starting at `offset` or later,
// else -1 (also when `s` is shorter than `offset`).
int strpos(const char* s, const char* t, int offset = 0);
// (spare) The index of the last occurrence at `offset` or later, else -1;
// occurrences of `t` are taken without overlap from the left (an empty `t`: -1).
int strrpos(const char* s, char c, int offset = 0);
int strrpos(const char* s, const char* t, int offset = 0);
// (spare) The number of occurrences at `offset` or later, without overlap
// (an empty `t`: 0).
int strcount(const char* s, char c, int offset = 0);
int strcount(const char* s, const char* t, int offset = 0);

// (spare) Splits a text at a multi-character delimiter. A non-null `s` starts a
// new scan at `s`, a null one continues at strtok2_spot. The result is the text
// at the scan position (null when there is none); the next occurrence of
// `delimiter` is overwritten with a zero and the position moves past it; with
// no occurrence left (or an empty delimiter) the position becomes null.
char* strtok2(char* s, const char* delimiter);
extern char* strtok2_spot;

// The Mac Roman tables of EqualStr's insensitive comparisons: each byte's
// upper-case form (ASCII letters and the accented and ligature pairs), and
// each byte with its diacritical mark stripped ("ä" 0x8A gives "a"). The two
// commute: MacRomanUpper(MacRomanStrip(c)) == MacRomanStrip(MacRomanUpper(c)).
UInt8 MacRomanUpper(UInt8 c);
UInt8 MacRomanStrip(UInt8 c);

// Text codecs of the engine's text utilities: two-digit hexadecimal, URL
// escapes, backslash escapes and Base64 between raw bytes and printable text,
// plus three small parsers (a URL splitter, a tag finder and a strict decimal
// reader). All of them work on C strings with explicit lengths and output
// limits; none reads past the length it is given or writes past its limit.
//
// Base64 carries the raw bytes of property-list data elements. Routines that
// nothing in the game calls are marked (spare).
#pragma once

#include "platform/MacTypes.h"

// ---------------------------------------------------------------------------
// Hexadecimal
// ---------------------------------------------------------------------------

// The two upper-case digits of `c`: the high nibble's digit in the high byte,
// the low nibble's in the low byte (0x3C gives '3' << 8 | 'C').
UInt16 charToHex(unsigned char c);
// The byte of two digits, the first in the high byte of `digits`. '0'-'9'
// count their value, 'a'-'z' and 'A'-'Z' count from 10 upward, any other
// character its own code; the result is (first * 16 + second) mod 256.
unsigned char hexToChar(UInt16 digits);
// (spare) The 2n digits of the n bytes of src, high nibble first, and a
// terminating zero (dst needs 2n + 1 bytes); returns 2n (0 for n <= 0).
int stringToHex(const char* src, int n, char* dst);
// (spare) One byte for each pair of the n digits of src; returns n / 2.
int hexToString(const char* src, int n, char* dst);

// ---------------------------------------------------------------------------
// URL escapes (both spare)
// ---------------------------------------------------------------------------

// Letters, digits, '-' and '_' are copied, every other byte becomes '%' and
// two upper-case digits. A negative n means strlen(src), a negative max 3n.
// Output stops before it would pass max characters (an escape is written
// only whole); dst is zero-terminated, so it needs max + 1 bytes. Returns the
// number of source bytes consumed.
int urlencode(const char* src, char* dst, int n, int max);
// '+' becomes a space and "%XY" the byte hexToChar gives for XY; a '%' with
// only one character after it decodes that one digit; a '%' at the very end
// ends the decoding (it is not consumed). A negative n means strlen(src), a
// negative max n. At most max characters are written, then a terminator.
// Returns the number of source bytes consumed.
int urldecode(const char* src, char* dst, int n, int max);

// ---------------------------------------------------------------------------
// Backslash escapes (both spare)
// ---------------------------------------------------------------------------

// Copies n bytes (a negative n: strlen(src)); a single quote, a double quote
// and a backslash get a backslash before them, a zero byte becomes "\0". At
// most max characters (a negative max: 2n), an escaped pair only whole;
// zero-terminated; returns the output length.
int addslashes(const char* src, char* dst, int n, int max);
// Copies the zero-terminated src dropping each backslash and taking the
// character after it as it stands, except that "\0" gives a zero byte; a
// backslash at the very end ends the copy. At most max characters (a negative
// max: strlen(src)); zero-terminated; returns the output length.
int stripslashes(const char* src, char* dst, int max);

// ---------------------------------------------------------------------------
// Base64: A-Z a-z 0-9 + /, '=' padding, no line breaks
// ---------------------------------------------------------------------------

// The largest output a limit of -1 allows.
constexpr int kBase64DefaultMax = 0x7FFFFFF;

// A buffer size that holds the encoding of n bytes with its terminator:
// 0 for 0, otherwise n * 4 / 3 + 5 (saturating at 0xFFFFFFFF).
UInt32 base64_encodeSizeNeeded(UInt32 n);
// A buffer size that holds the bytes decoded from n characters: 0 for 0,
// otherwise (3n + 12) / 4.
UInt32 base64_decodeSizeNeeded(UInt32 n);
// Letters, digits, '+' and '/' (ASCII only).
bool is_base64(unsigned char c);
// Encodes n bytes of src (a negative n: the length of src as a C string).
// Returns the length of the zero-terminated text, or -1 with dst made empty
// when the text would pass max characters (a negative max: 0x7FFFFFF); dst
// needs max + 1 bytes.
int base64_encode(const void* src, char* dst, int n, int max);
// Decodes src until n characters have been read (a negative n: strlen(src)),
// an '=' is met or a character outside the alphabet comes. Every four
// characters give three bytes, a final group of k (2 or 3) gives k - 1.
// Returns the number of bytes written, or -1 as soon as a byte would pass max
// (a negative max: 0x7FFFFFF); the bytes written before stay.
int base64_decode(const char* src, void* dst, int n, int max);

// ---------------------------------------------------------------------------
// Parsers (all spare)
// ---------------------------------------------------------------------------

// Splits url in place, as in scheme://user:password@host:port/path?query#fragment.
// Every output pointer may be null; a part that is absent comes back null.
// Returns 1 (0 for a null url, every part then null).
int ParseUrl(char* url, char** scheme, char** host, char** port, char** user, char** password, char** path,
             char** query, char** fragment);
// Splits text at '<' (a null text continues the last scan) and returns the
// inside of the first tag that does not begin with '/' and has a '>': the '>'
// is overwritten with a zero, and the text after it is stored through after.
// Null when there is none.
char* FindTags(char* text, char** after);
// A strict decimal: leading '+', '0', spaces, tabs, carriage returns and line
// feeds are passed over, then one optional '-', then digits up to the end.
// Anything else gives 0 with *ok = 0; otherwise the value (saturated to the
// 32-bit range) with *ok = 1. ok may be null.
SInt32 ParseNum(const char* s, unsigned char* ok);

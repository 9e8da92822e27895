// System queries and small operating-system utilities: Gestalt, what the
// system reports of the process and its settings, the wall clock as the Mac
// counts it (seconds since 1 January 1904, local time) and its calendar form,
// and the Mac Roman text encoding of names.
#pragma once

#include <string>

#include "platform/MacTypes.h"

namespace mac {

constexpr OSErr gestaltUndefSelectorErr = -5551;

// Gestalt answers, per selector:
//   'sysv'  the system version in binary-coded decimal (0x1066: 10.6.6)
//   'fold'  bit 0: the Folder Manager is present
//   'evnt'  bit 0: the Apple Event Manager is present
//   'snd '  the sound attributes (stereo, mixing, 16-bit, double buffering ...)
//   'SAVR'  0: no screen saver is running
// Any other selector gives gestaltUndefSelectorErr.
OSErr Gestalt(OSType selector, SInt32* response);
// Replaces the answer for a selector (tests use it to act as another system).
// DeleteGestaltValue removes the replacement and brings the built-in answer back.
OSErr SetGestaltValue(OSType selector, SInt32 value);
OSErr DeleteGestaltValue(OSType selector);

constexpr SInt32 gestaltFindFolderPresent = 0;       // bit of 'fold'
constexpr SInt32 gestaltAppleEventsPresent = 0;      // bit of 'evnt'
constexpr SInt32 kSystemVersionResponse = 0x1066;    // what 'sysv' answers

// The number of files the process has open, leaving out the one the count
// itself uses; 0 when the system does not tell.
SInt32 OpenFileDescriptorCount();
// Reads the system setting named by dotted words ("kernel.ostype"; letters,
// digits, '_' and '-'): its text, cut to `capacity - 1` bytes and
// NUL-terminated, and its length in *length. 0, or an errno value: ENOENT
// for a name that is not plain dotted words or a setting the system lacks,
// EINVAL for no room.
int ReadSystemSetting(const char* name, char* text, std::size_t capacity, std::size_t* length);

// The Toolbox date-time record. dayOfWeek runs from 1 (Sunday) to 7.
struct DateTimeRec {
    SInt16 year;
    SInt16 month;
    SInt16 day;
    SInt16 hour;
    SInt16 minute;
    SInt16 second;
    SInt16 dayOfWeek;
};

// Seconds since midnight, 1 January 1904, local time. The counter is unsigned
// 32 bits, as it always was on the Mac: it covers the years 1904 to 2040.
void GetDateTime(UInt32* secs);
void SecondsToDate(UInt32 secs, DateTimeRec* d);
// Fields out of range are carried over (month 13 is January of the next
// year, second 60 the next minute ...); dayOfWeek is ignored.
void DateToSeconds(const DateTimeRec* d, UInt32* secs);
// A POSIX time (UTC seconds since 1970) as the Mac counts it: local time
// since 1904, clamped to the counter's range.
UInt32 MacSecondsFromUnixTime(SInt64 unixSeconds);
// Makes GetDateTime answer a fixed value; null returns to the real clock.
void SetDateTimeForTesting(const UInt32* secs);

// Mac Roman, the encoding of every name inside the engine.
// The Unicode character of a Mac Roman byte (bytes below 0x80 are ASCII).
UInt16 MacRomanToUnicodeChar(UInt8 c);
// The Mac Roman byte of a Unicode character; false when it has none.
bool UnicodeCharToMacRoman(UInt32 u, UInt8* out);
// The upper-case form used by case-insensitive name comparisons: ASCII and
// the accented Latin letters; diacritical marks are kept.
UInt8 MacRomanUpper(UInt8 c);
// Equal ignoring case (diacritical marks count).
bool EqualMacRomanIgnoringCase(const UInt8* a, std::size_t aLength, const UInt8* b, std::size_t bLength);

// Mac Roman bytes to UTF-8.
std::string MacRomanToUTF8(const UInt8* text, std::size_t length);
// UTF-8 to Mac Roman; false (and `out` unspecified) when the text is not
// valid UTF-8 or holds a character Mac Roman lacks.
bool UTF8ToMacRoman(const char* text, std::size_t length, std::string* out);
// Mac Roman to UTF-16 and back, for the Unicode forms of names (at most
// `capacity` units are written; false when the text does not fit).
bool MacRomanToUTF16(const UInt8* text, std::size_t length, UInt16* out, std::size_t capacity, std::size_t* outLength);
bool UTF16ToMacRoman(const UInt16* text, std::size_t length, std::string* out);

}  // namespace mac

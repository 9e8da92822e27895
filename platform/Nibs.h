// Nibs: window descriptions kept as text files, one file a window, in
// <nib folder>/<nib name>/<window name>.txt (the format is described in
// resources/README.md). CreateWindowFromNib reads the file and builds a
// hidden software-drawn window with its controls (platform/Controls.h).
// Every line is checked: an unknown word, a bad number or code, a string
// longer than 255 characters or a missing value is refused with
// nibParseErr, and NibLastError says which line and why.
#pragma once

#include <cstddef>

#include "platform/Controls.h"
#include "platform/MacTypes.h"
#include "platform/Windows.h"

namespace mac {

struct NibRecord;
using IBNibRef = NibRecord*;

constexpr OSStatus kIBCarbonRuntimeCantFindNibFile = -10960;
constexpr OSStatus kIBCarbonRuntimeCantFindObject = -10962;
constexpr OSStatus nibParseErr = -10963;

// The folder that holds the nibs (a POSIX path); empty until set.
void SetNibFolder(const char* path);
const char* GetNibFolder();

// Opens the nib `name` (a folder under the nib folder).
// kIBCarbonRuntimeCantFindNibFile when there is no such folder.
OSStatus CreateNibReference(const char* name, IBNibRef* out);
void DisposeNibReference(IBNibRef nib);
// Builds the window `windowName` of the nib, hidden.
// kIBCarbonRuntimeCantFindObject without such a file; nibParseErr for a bad
// description; what CreateNewWindow answers when the window cannot be made.
OSStatus CreateWindowFromNib(IBNibRef nib, const char* windowName, WindowRef* out);
// The same from a description held in memory (length bytes, no terminator
// needed).
OSStatus CreateWindowFromNibText(const char* text, std::size_t length, WindowRef* out);
// The reason of the latest nibParseErr ("line 3: unknown word \"colour\"").
const char* NibLastError();

}  // namespace mac

// The scrambler for stored records: RC4 in place, with keys derived from the
// caller's key and a constant held by the engine. Also an older scrambler and a
// checksum kept for the engine's interface.
#pragma once

#include "platform/MacTypes.h"

// RC4 over len bytes of data, in place, keyed with the characters of the
// length-prefixed key (not its length byte). An empty key (or none) changes nothing.
// Scrambling and unscrambling are the same call.
void Crypt(char* data, SInt32 len, const unsigned char* key);

// Derives the RC4 key from key and the engine constant, then calls Crypt. An
// empty key changes nothing; a key longer than the constant is reported (not
// fatal) and changes nothing.
void CryptData(char* data, SInt32 len, const unsigned char* key);

// The older scrambler: hides the data's length and bytes at random positions of
// a new block of outSize bytes and adds a rolling code to every word. Returns the
// new block (a Ptr block); bad arguments are fatal.
Ptr EncryptData_Old(char* inData, SInt32 outSize, UInt32 code);
// Reverses EncryptData_Old on inData (in place) and returns a new block with the
// hidden data; null when the block is damaged.
Ptr DecryptData_Old(char* inData, UInt32 code);

// A 32-bit sum of len bytes; -1 for null data.
SInt32 CalcChecksum(const char* data, SInt32 len);

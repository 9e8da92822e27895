// Program utilities: the pseudo-random generator, the compressed block format
// of stored records, byte-level helpers for blocks and bit arrays.
#pragma once

#include "platform/MacTypes.h"

// The generator's state: seeded from the clock at start-up, saved with a
// recorded demo and restored for its playback.
extern UInt32 mainSEED;

// Advances mainSEED and returns it (always positive).
SInt32 SubRandom();
// The same step on a caller-held seed.
SInt32 SubRandom_Seed(UInt32* seed);
// low .. high - 1 (low when they are equal, drawing nothing).
SInt32 RandomRange(SInt32 low, SInt32 high);
// The position of a randomly chosen set bit of mask; -1 for 0.
int RandomBit(unsigned mask);
// mask with randomly chosen set bits cleared until `keep` remain.
unsigned RandomBits(unsigned mask, int keep);
// Splits total among the set bits of mask into out[0 .. n-1]; returns n.
int DistributeNum(unsigned mask, int total, int* out, int n);

// --- Compressed blocks ---------------------------------------------------------
// A compressed block is the 4-byte big-endian length of the data, then the data
// cut into chunks of kCompressChunk bytes (the last one shorter), each packed on
// its own with PackBits and the packed chunks concatenated. No run crosses a
// chunk, so a reader unpacks exactly one chunk's bytes at a time.
constexpr SInt32 kCompressChunk = 127;

// A new handle holding the compressed block of size bytes of data (size 0: the
// whole Ptr block); null when memory runs out or size is negative.
Handle CompressData(const void* data, SInt32 size);
// A new handle (zero-filled, then unpacked into) holding the data of the
// compressed block of `size` bytes at block. Returns null when the block is
// damaged: shorter than its header, a stored length above maxLength, packed
// data that ends early or whose runs overrun a chunk. Never reads outside
// block .. block + size.
Handle ExpandData(const void* block, SInt32 size, SInt32 maxLength);

// Exchanges byte 1 with byte size - 2, byte 3 with size - 4 and so on, while the
// lower index is below the upper one (size 0: the whole Ptr block; an odd size
// above 2 is rounded down). Applying it twice restores the block; the room
// records keep their 16-bit data in this order. Blocks of 2 bytes or fewer are
// left alone.
void SwapShortBytes(void* block, SInt32 size);

// Writes value as 4 big-endian bytes at cursor and advances cursor by 4.
void PtrWrite_Long(char*& cursor, SInt32 value);

// Replaces the Ptr block at *ptrAddress by a new zero-filled block count bytes
// longer: the bytes before offset, count zero bytes, then the rest. Frees the
// old block and returns the address of the inserted bytes. An offset outside
// the block or a negative count is reported and changes nothing (null result).
void* InsertData(void** ptrAddress, SInt32 offset, SInt32 count);

// --- Bit arrays ----------------------------------------------------------------
// Bit n of a bit array is bit 7 - n % 8 of byte n / 8: bit 0 is the most
// significant bit of the first byte. Positions are not negative; keeping them
// inside the array is the caller's part.
Boolean TestBit(const void* bits, SInt32 n);
void SetBit(void* bits, SInt32 n);
void ClearBit(void* bits, SInt32 n);
// The number whose bit i (from the least significant) is bit first + i of the
// array, for i below min(count, 32).
UInt32 ReadBits(const void* bits, SInt32 first, UInt32 count);
// Sets bit first + i of the array to bit i of value, for i below min(count, 32).
void SetBits(void* bits, SInt32 first, UInt32 count, UInt32 value);

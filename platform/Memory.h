// The Memory Manager calls the engine uses: non-relocatable blocks (Ptr) that
// know their size, relocatable blocks (Handle) behind a master pointer, and
// the last error of the calling thread in MemError().
#pragma once

#include "platform/MacTypes.h"

namespace mac {

// Handle state bits as HGetState reports them.
constexpr SInt8 kHandleLockedBit = SInt8(0x80);
constexpr SInt8 kHandlePurgeableBit = 0x40;
constexpr SInt8 kHandleResourceBit = 0x20;

OSErr MemError();

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);
// A non-relocatable block cannot move: growing past the size it was created
// with fails with memFullErr; shrinking always works.
void SetPtrSize(Ptr p, Size newSize);

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
// Keeps the contents up to the smaller size; new bytes are zero. A block may
// move to grow, except a locked one: it grows only within the room it has and
// otherwise fails with memFullErr, unchanged. Shrinking always works in place.
void SetHandleSize(Handle h, Size newSize);
Handle RecoverHandle(Ptr p);
void HLock(Handle h);
void HUnlock(Handle h);
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 flags);
void HNoPurge(Handle h);
void HPurge(Handle h);
void MoveHHi(Handle h);
// Appends the bytes to the end of the handle's block.
OSErr PtrAndHand(const void* p, Handle h, Size size);
// A new handle holding a copy of the bytes.
OSErr PtrToHand(const void* src, Handle* dst, Size size);
void BlockMove(const void* src, void* dst, Size count);
void BlockMoveData(const void* src, void* dst, Size count);

// Number of live Ptr and Handle blocks, for leak checks in tests.
long LiveBlockCount();

}  // namespace mac

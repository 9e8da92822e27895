#include "engine/app/Demo.h"

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/app/Keys.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/ResourceData.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

Demo mainDEMO;

namespace {

constexpr SInt32 kTrailerBytes = 8;
// The largest buffer a recording asks for; its bit count stays far inside 32
// bits.
constexpr SInt32 kMaxDemoBytes = 0x0FFFFFF0;

UInt32 ReadBE32(const UInt8* p) { return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3]; }

void FreeBlock(UInt8*& block)
{
    if (block) mac::DisposePtr(reinterpret_cast<Ptr>(block));
    block = nullptr;
}

// A recording that has no room for the next value: it ends, and the game
// saves it (its save-demo hook) or the player is told.
void BufferFull(Demo& d)
{
    d.Stop();
    if (APPL.saveDemo)
        APPL.SaveDemo();
    else
        AlertDialog("Maximum demo recording time reached."_p, ""_p, "OK"_p);
}

// One tap of W bits with the live value: the stored value while playing
// (stopping when the stream has fewer than W bits left), stored while
// recording (ending the recording when the buffer is full), else live.
template <UInt32 W>
UInt32 Tap(UInt32 live)
{
    Demo& d = mainDEMO;
    if (d.state == Demo::kPlaying) {
        if (UInt64(d.position) + W <= d.length) {
            const UInt32 stored = ReadBits(d.buffer, SInt32(d.position), W);
            d.position += W;
            return stored;
        }
        d.Stop();
    } else if (d.state == Demo::kRecording) {
        if (UInt64(d.position) + W > d.capacity) {
            BufferFull(d);
        } else {
            SetBits(d.buffer, SInt32(d.position), W, live);
            d.position += W;
        }
    }
    return live;
}

}  // namespace

// ---------------------------------------------------------------------------
// Control
// ---------------------------------------------------------------------------

Demo::Demo() : state(kIdle), position(0), seed(0), length(0), buffer(nullptr), capacity(0) {}

Demo::~Demo() { FreeBlock(buffer); }

void Demo::Reset() { state = kIdle; }

void Demo::Record()
{
    if (state != kIdle) return;
    APPL.SaveDemoPrefs();
    FreeBlock(buffer);
    const SInt32 size = APPL.demoBufferSize;
    Ptr block = (size >= 0 && size <= kMaxDemoBytes) ? mac::NewPtrClear(size + kTrailerBytes) : nullptr;
    if (!block) {
        ErrorDialog("Not enough memory for demo"_p, "Demo::Record()"_p, 0, 1);
        return;
    }
    buffer = reinterpret_cast<UInt8*>(block);
    capacity = UInt32(size) * 8;
    state = kRecording;
    position = 0;
    // A stale length from an earlier stream would let a playback of this
    // buffer (after a Reset without Stop) read past what was written.
    length = 0;
    seed = mainSEED;
}

void Demo::Play()
{
    if (!buffer) {
        ErrorDialog("Must load a demo first"_p, "Demo::Play()"_p, 0, 1);
        return;
    }
    if (state != kIdle) return;
    APPL.SaveDemoPrefs();
    state = kPlaying;
    position = 0;
    mainSEED = seed;
}

void Demo::Advance() {}

void Demo::Stop()
{
    Advance();
    if (state != kRecording && state != kPlaying) return;
    if (state == kRecording) length = position;
    state = kStopped;
    APPL.RestoreDemoPrefs();
}

SInt8 Demo::PercentUsed() const
{
    const UInt32 usable = UInt32(APPL.demoBufferSize) * 8u - 64u;
    if (usable == 0) return 0;
    return SInt8(UInt64(position) * 100u / usable);
}

// ---------------------------------------------------------------------------
// Saved form
// ---------------------------------------------------------------------------

Ptr Demo::MakeRecord() const
{
    if (!buffer) return nullptr;
    const UInt32 bits = length < capacity ? length : capacity;
    const SInt32 bytes = SInt32((UInt64(bits) + 7) / 8);
    Ptr block = mac::NewPtr(bytes + kTrailerBytes);
    if (!block) return nullptr;
    if (bytes) std::memcpy(block, buffer, std::size_t(bytes));
    if (bits % 8) block[bytes - 1] = char(UInt8(block[bytes - 1]) & UInt8(0xFF << (8 - bits % 8)));
    char* cursor = block + bytes;
    PtrWrite_Long(cursor, SInt32(bits));
    PtrWrite_Long(cursor, SInt32(seed));
    return block;
}

OSErr Demo::ReadRecord(const void* data, SInt32 size)
{
    FreeBlock(buffer);
    state = kIdle;
    if (!data || size < kTrailerBytes || size > kMaxDemoBytes + kTrailerBytes) return kDemoDamagedErr;
    const UInt8* bytes = static_cast<const UInt8*>(data);
    const UInt32 bits = ReadBE32(bytes + size - kTrailerBytes);
    const UInt32 held = UInt32(size - kTrailerBytes) * 8;
    if (bits > held) return kDemoDamagedErr;
    Ptr block = mac::NewPtr(size);
    if (!block) return mac::memFullErr;
    std::memcpy(block, data, std::size_t(size));
    buffer = reinterpret_cast<UInt8*>(block);
    capacity = held;
    length = bits;
    seed = ReadBE32(bytes + size - 4);
    return mac::noErr;
}

OSErr Demo::Save(SInt16 id, const unsigned char* name)
{
    Stop();
    if (!buffer) return kDemoEmptyErr;
    Ptr block = MakeRecord();
    if (!block) return mac::memFullErr;
    Str255 copy = {0};
    if (name) std::memcpy(copy, name, std::size_t(name[0]) + 1);
    const OSErr err = SaveData_ID(&block, kDemoResType, id, copy);
    mac::DisposePtr(block);
    return err;
}

OSErr Demo::Save(const unsigned char* name)
{
    SwitchFile(GetCurFile());
    return Save(NextID(kDemoResType), name);
}

OSErr Demo::Load(SInt16 id)
{
    FreeBlock(buffer);
    state = kIdle;
    Ptr block = nullptr;
    dataPARAMS.reportErrors = 0;
    OSErr err = LoadData_ID(&block, kDemoResType, id, nullptr);
    if (err == mac::noErr) err = ReadRecord(block, block ? mac::GetPtrSize(block) : 0);
    if (block) mac::DisposePtr(block);
    return err;
}

OSErr Demo::Load(const unsigned char* name)
{
    FreeBlock(buffer);
    state = kIdle;
    SwitchFile(GetCurFile());
    mac::SetResLoad(false);
    Handle h = (name && name[0]) ? mac::GetNamedResource(kDemoResType, name) : nullptr;
    const OSErr lookup = mac::ResError();
    mac::SetResLoad(true);
    if (!h) return lookup != mac::noErr ? lookup : mac::resNotFound;
    const SInt16 home = mac::HomeResFile(h);
    SInt16 id = 0;
    mac::GetResInfo(h, &id, nullptr, nullptr);
    mac::ReleaseResource(h);

    FileClass* holder = nullptr;
    for (auto* node = fileLIST.FirstNode(); node && !holder; node = node->next)
        if (node->item && node->item->open && !node->item->dataFork && node->item->refNum == home)
            holder = node->item;
    if (!holder) return mac::resFNotFound;
    SwitchFile(holder);
    return Load(id);
}

// ---------------------------------------------------------------------------
// Taps
// ---------------------------------------------------------------------------

UInt8 DemoBit(UInt8 b) { return UInt8(Tap<1>(b & 1u)); }

SInt8 DemoChar(SInt8 c) { return SInt8(UInt8(Tap<8>(UInt8(c)))); }

SInt16 DemoShort(SInt16 s) { return SInt16(UInt16(Tap<16>(UInt16(s)))); }

SInt32 DemoLong(SInt32 l) { return SInt32(Tap<32>(UInt32(l))); }

UInt8 DemoKey(SInt16 n) { return DemoBit(TaskKey(n) ? 1 : 0); }

UInt8 DemoButton() { return DemoBit(mac::Button() ? 1 : 0); }

UInt8 DemoModifier(SInt32 m) { return DemoBit(ModifierEvent(m, nullptr) ? 1 : 0); }

UInt8 DemoAuto(SInt32 k) { return DemoBit(AutoKeyEvent(k) ? 1 : 0); }

UInt8 DemoEvent(SInt32 a, SInt32 b) { return DemoBit(KeyEvent(a, b, nullptr) ? 1 : 0); }

void DemoMouse(Point* p)
{
    Point live{0, 0};
    mac::GetMouse(&live);
    const SInt16 h = DemoShort(live.h);
    const SInt16 v = DemoShort(live.v);
    if (p) {
        p->h = h;
        p->v = v;
    }
}

Point DemoMouseDelta()
{
    const Point live = GetMouseDelta();
    Point p;
    p.h = DemoShort(live.h);
    p.v = DemoShort(live.v);
    return p;
}

UInt8 DemoClick(SInt16* x, SInt16* y)
{
    SInt16 h = x ? *x : 0;
    SInt16 v = y ? *y : 0;
    const UInt8 click = ClickEvent(&h, &v) ? 1 : 0;
    Demo& d = mainDEMO;
    constexpr UInt64 kClickBits = 33;
    bool fits = false;
    if (d.state == Demo::kPlaying) {
        fits = UInt64(d.position) + kClickBits <= d.length;
    } else if (d.state == Demo::kRecording) {
        // Checked against the room left in the buffer, so that a click is
        // stored whole or ends the recording before any of it is written.
        fits = UInt64(d.position) + kClickBits <= d.capacity;
        if (!fits) BufferFull(d);
    }
    UInt8 result = click;
    if (fits) {
        h = DemoShort(h);
        v = DemoShort(v);
        result = DemoBit(click);
    }
    if (x) *x = h;
    if (y) *y = v;
    return result;
}

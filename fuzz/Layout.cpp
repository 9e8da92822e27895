// Drives the 'layo' reader with arbitrary bytes over a small frame list:
// stand (1 frame), run (4), grid (6) and tail (2), where run and tail each
// have one more Frame behind them that is not registered. Whatever the bytes,
// nothing is read outside them, those two frames are never written, the
// registration (names, frame counts) stays, an array's size never exceeds its
// frame count, every frame keeps eight align points, and the reader reports
// exactly once when it refuses anything and not at all when it does not. A
// broken check traps.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/core/TextUtils.h"
#include "platform/Reporter.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

Frame standFRAME[1];
Frame runStore[5];
Frame gridFRAME[6];
Frame tailStore[3];
Frame* frameList[8];
SInt16 frameCount;

void Register()
{
    for (Frame& f : standFRAME) f = Frame();
    for (Frame& f : runStore) f = Frame();
    for (Frame& f : gridFRAME) f = Frame();
    for (Frame& f : tailStore) f = Frame();
    frameCount = 0;
    RegisterFrameArray(frameList, &frameCount, standFRAME, "standFRAME"_p);
    RegisterFrames(frameList, &frameCount, runStore, 4, "runFRAME"_p);
    RegisterFrameArray(frameList, &frameCount, gridFRAME, "gridFRAME"_p);
    RegisterFrames(frameList, &frameCount, tailStore, 2, "tailFRAME"_p);
    APPL.frameList = frameList;
    APPL.frameCount = &frameCount;
}

bool Untouched(const Frame& f)
{
    return f.frameRect == Rect{0, 0, 0, 0} && f.frameName[0] == 0 && f.HotRectCount() == 1 &&
           f.HotPointCount() == 1 && f.alignPoint.Size() == 8;
}

void CheckArray(const Frame* frames, SInt16 count, const char* name)
{
    Check(frames[0].FrameCount() == count);
    Check(frames[0].ArraySize() <= count);
    Check(EqualStr(frames[0].arrayName, PStr(name), 1, 1));
    for (SInt16 k = 0; k < count; ++k) {
        Check(frames[k].alignPoint.Size() == 8);
        Check(frames[k].HotRectCount() >= 0 && frames[k].HotPointCount() >= 0);
        Check(frames[k].frameName[0] <= 31);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static const bool quiet = [] {
        mac::ReporterSetEcho(false);
        return true;
    }();
    (void)quiet;
    Register();
    mac::ReporterReset();

    // An exact-size copy, so that a read past the end is caught.
    std::vector<UInt8> bytes(data, data + size);
    const OSErr err = ReadLayout(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "Fuzz"_p, nullptr);

    Check(err == 0 || err == kBadLayoutErr);
    Check(mac::ReporterCount() == (err == 0 ? 0 : 1));
    Check(Untouched(runStore[4]));
    Check(Untouched(tailStore[2]));
    Check(frameCount == 4);
    CheckArray(standFRAME, 1, "standFRAME");
    CheckArray(runStore, 4, "runFRAME");
    CheckArray(gridFRAME, 6, "gridFRAME");
    CheckArray(tailStore, 2, "tailFRAME");
    return 0;
}

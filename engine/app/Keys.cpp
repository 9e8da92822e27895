#include "engine/app/Keys.h"

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/core/AtomicLists.h"
#include "engine/app/Displays.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "platform/Time.h"

alignas(4) UInt8 keydownsPTR[kKeyCount];
alignas(4) UInt8 keyupsPTR[kKeyCount];
alignas(4) UInt8 keytrigsPTR[kKeyCount];
UInt8 taskInstalled = 0;
mac::KeyMap theKeyMap;

namespace {

// Key number n is bit n of the map counted from the most significant bit of
// its first byte (the Toolbox BitTst numbering).
bool MapBit(const mac::KeyMap map, SInt16 n)
{
    const UInt8* bytes = reinterpret_cast<const UInt8*>(map);
    return (bytes[n >> 3] >> (7 - (n & 7))) & 1;
}

UInt8 LoadCount(UInt8* p) { return std::atomic_ref<UInt8>(*p).load(); }

void ConsumeOne(UInt8* p)
{
    if (LoadCount(p) != 0) AtomicAdd8(-1, p);
}

// The mouse in game coordinates (from the current port's window).
Point GameMouse()
{
    Point p;
    mac::GetMouse(&p);
    ScaleMouseForOpenGL(&p, 0);
    return p;
}

}  // namespace

void InstallTaskKeys()
{
    if (taskInstalled || mainDISPLAY.Size() < 1) return;
    mainDISPLAY[0].InstallVBLTask(VBLRoutines);
    taskInstalled = 1;
}

void RemoveTaskKeys()
{
    if (!taskInstalled) return;
    if (mainDISPLAY.Size() >= 1) mainDISPLAY[0].RemoveVBLTask();
    taskInstalled = 0;
}

void VBLRoutines()
{
    if (APPL.keyTask) KeyTasks();
}

void KeyTasks()
{
    mac::KeyMap map;
    mac::GetKeys(map);
    for (SInt16 n = 0; n < kKeyCount; n++) {
        UInt8 downs = LoadCount(&keydownsPTR[n]);
        UInt8 ups = LoadCount(&keyupsPTR[n]);
        if (MapBit(map, n)) {
            if (downs == ups && downs < kMaxKeyCount) AtomicAdd8(1, &keydownsPTR[n]);
        } else {
            if (ups < downs && ups < kMaxKeyCount) AtomicAdd8(1, &keyupsPTR[n]);
        }
    }
}

Boolean TaskKey(SInt16 n)
{
    if (n < 0 || n >= kKeyCount) return false;
    bool down;
    if (LoadCount(&keydownsPTR[n]) == 0) {
        keytrigsPTR[n] = 0;
        down = false;
    } else if (LoadCount(&keyupsPTR[n]) == 0) {
        keytrigsPTR[n] = 1;
        down = true;
    } else if (!keytrigsPTR[n]) {
        keytrigsPTR[n] = 1;
        down = true;
    } else {
        keytrigsPTR[n] = 0;
        ConsumeOne(&keydownsPTR[n]);
        ConsumeOne(&keyupsPTR[n]);
        down = false;
    }
    if (!taskInstalled) return KeyDown(n);
    return down;
}

void FlushTaskKeys()
{
    for (SInt16 n = 0; n < kKeyCount; n++) {
        std::atomic_ref<UInt8>(keydownsPTR[n]).store(0);
        std::atomic_ref<UInt8>(keyupsPTR[n]).store(0);
        keytrigsPTR[n] = 0;
    }
}

Boolean KeyDown(SInt16 n)
{
    if (n < 0 || n >= kKeyCount) return false;
    mac::GetKeys(theKeyMap);
    return MapBit(theKeyMap, n);
}

Boolean AnyKey()
{
    mac::GetKeys(theKeyMap);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(theKeyMap);
    for (int i = 0; i < 16; i++)
        if (bytes[i]) return true;
    return false;
}

Boolean MouseInRect(const Rect* r)
{
    if (!r) return false;
    Point p = GameMouse();
    return p.h >= r->left && p.h < r->right && p.v >= r->top && p.v < r->bottom;
}

Boolean MouseInRgn(mac::RgnHandle rgn)
{
    if (!rgn) return false;
    return mac::PtInRgn(GameMouse(), rgn);
}

Boolean CoordInRgn(SInt16 h, SInt16 v, mac::RgnHandle rgn)
{
    if (!rgn) return false;
    return mac::PtInRgn(Point{v, h}, rgn);
}

void Beep() { mac::SysBeep(1); }

// There is no speech synthesis here: the placeholder only waits.
void EmptyCallback() { mac::Delay(60, nullptr); }

void MouseTasks()
{
    if (!inputMouseON) inputMouseMODE = 0;
}

Initializer::Initializer(void* block, int size)
{
    if (block && size > 0) std::memset(block, 0, size_t(size));
}

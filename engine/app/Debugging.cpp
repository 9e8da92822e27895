#include "engine/app/Debugging.h"

#include <cstdio>
#include <cstring>

#include "engine/app/Dialogs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/Memory.h"

mac::RGBColor usedColor{0, 0, 0};
mac::RGBColor fragColor{0, 0, 0};

namespace {

// trunc(part / whole x width), kept within 0..width; 0 when whole is not
// positive (an empty or inconsistent gauge draws no share rather than
// dividing by zero).
SInt32 Share(SInt32 part, SInt32 whole, SInt32 width)
{
    if (whole <= 0 || width <= 0) return 0;
    float f = float(part) / float(whole) * float(width);
    if (!(f > 0.0f)) return 0;
    if (f >= float(width)) return width;
    return SInt32(f);
}

void PaintPart(SInt16 left, SInt16 right, const Rect& r, const mac::RGBColor& color)
{
    static const mac::RGBColor black{0, 0, 0};
    if (right > left) {
        Rect part{r.top, left, r.bottom, right};
        mac::RGBForeColor(&color);
        mac::PaintRect(&part);
    }
    mac::RGBForeColor(&black);
}

}  // namespace

void DrawMemoryBar(Rect r, SInt32 total, SInt32 a, SInt32 b)
{
    static const mac::RGBColor white{65535, 65535, 65535};
    SInt32 width = r.right - r.left;
    if (width < 0) width = 0;
    SInt32 rest = Share(a, total, width);
    SInt32 used = width - rest;
    SInt32 frag = rest - Share(b, a, rest);
    SInt16 x1 = SInt16(r.left + used);
    SInt16 x2 = SInt16(x1 + frag);
    PaintPart(r.left, x1, r, usedColor);
    PaintPart(x1, x2, r, fragColor);
    PaintPart(x2, r.right, r, white);
    mac::FrameRect(&r);
}

void CheckSoundMemory()
{
    using Link = AtomicItemListTemplate<MixerChannel*>::Link;
    for (Link* l = s_channelLIST.First(); l; l = s_channelLIST.Next(l)) {
        MixerChannel* voice = l->item;
        SndCommand2* sound = voice ? voice->CurrentSound() : nullptr;
        if (!sound) continue;
        if (sound->useCount && sound->sampleHandle && !(mac::HGetState(sound->sampleHandle) & mac::kHandleLockedBit)) {
            ErrorDialog("An active sound is unlocked!"_p, sound->name, 0, 1);
            return;
        }
    }
}

// Story mode: the letterbox, the story text and the white flash.
#include "game/frontend/Story.h"

#include <algorithm>

#include "engine/app/TextRects.h"
#include "engine/core/Appl.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "platform/QuickDraw.h"

SInt16 storyTextNUM = 0, storyTextSIZE = 0, storyTextDELAY = 0;
UInt8 letterboxOn = 0, storyTextPAUSE = 0;
UInt8 whiteFade = 0;

namespace {

// The throne room's two stories: 0 as the villain sits waiting, 1 after his
// defeat below the top skill, when he laughs and the gargoyle carries the
// hero off to a harder road; then the ending's (EndGameProcess).
const char* const kStories[] = {
    "Morvask lounges on his throne, a goblet in his fist, and laughs to see you. \"So the little hero has come at "
    "last. My castle has swallowed braver fools than you.\" Somewhere beyond this hall the prince waits in chains. "
    "Only one of you leaves this room.",
    "Morvask staggers, then throws back his head and laughs. \"Steel alone cannot end me, child. Come back when you "
    "have walked the harder road.\" High in the rafters his gargoyle stirs. This is not the end: a harder quest "
    "awaits you.",
    // The ending's, from 2 on: the throne room, the sea wall ("The End 2"),
    // the last room ("The End") and the armour's return there.
    "The cursed armour bursts apart and Morvask is gone. Where he stood, Prince Aldous reels and blinks, free of "
    "the spell at last. The castle is silent.",
    "Together you climb out onto the sea wall. Far below, the ocean rolls under the open sky, and the wind smells "
    "of salt instead of smoke.",
    "\"Come,\" says the prince. \"The boats wait below the western stair.\" You shrug off the weight of the long "
    "road, and the castle behind you grows quiet.",
    "But above the tower the pieces of the cursed armour stir and gather. It is time to leave this castle for good.",
};

// Seconds between the letterbox showing and the first character, and of
// the rest after a sentence's end.
constexpr float kStartDelay = 1.0f, kSentenceRest = 0.5f;

// The story's type: a light serif on the black bars.
constexpr SInt16 kStorySize = 13;
constexpr mac::RGBColor kStoryColor{65535, 62000, 52000};
constexpr mac::RGBColor kBlack{0, 0, 0};
// The white flash as a 5-5-5 pixel, and the strength at which it is opaque.
constexpr SInt32 kWhitePixel = 0x7FFF;
constexpr UInt8 kFlashOpaque = 32;

bool EndsSentence(unsigned char c)
{
    return c == '.' || c == '!' || c == '?';
}

// The bars, and the typed part of the story in the bottom one, in as many
// whole lines as the story's rect holds. The whole text is laid out, its
// untyped part in the bars' black, so that a word does not jump to the next
// line as it is typed.
void DrawBarsAndText()
{
    const Rect top{viewRECT.top, viewRECT.left, SInt16(viewRECT.top + kLetterboxBar), viewRECT.right};
    const Rect bottom{SInt16(viewRECT.bottom - kLetterboxBar), viewRECT.left, viewRECT.bottom, viewRECT.right};
    mac::RGBForeColor(&kBlack);
    mac::PaintRect(&top);
    mac::PaintRect(&bottom);

    const unsigned char* text = StoryText(storyTextNUM);
    const SInt16 typed = std::clamp<SInt16>(storyTextSIZE, 0, text ? text[0] : 0);
    if (typed == 0) return;
    const Rect area = StoryTextRect();
    TextEditRecord te(area, area);
    te.rectProc = NoEraseRectProc;
    te.SetText(text + 1, text[0]);
    TextStyle style{appleChanceryFONT, 0, 0, kStorySize, kBlack};
    te.SetStyleRange(0, te.Length(), doAll, style);
    style.tsColor = kStoryColor;
    te.SetStyleRange(0, typed, doAll, style);
    // Only whole lines: one that does not fit below the others is left out.
    SInt16 fits = 0;
    for (const TextEditRecord::Line& line : te.Layout())
        if (line.top + line.height <= area.bottom - area.top) fits = SInt16(line.top + line.height);
    te.viewRect.bottom = SInt16(area.top + fits);
    te.Update();
    mac::RGBForeColor(&kBlack);
}

// The whole screen whitened at the flash's strength.
void DrawWhiteFlash()
{
    RGBAColor strength;
    strength.alpha = std::min(whiteFade, kFlashOpaque);
    CopySpriteRGB(buildPMAP, buildPMAP, nullptr, &mainRECT, &mainRECT, &mainRECT, 0, kWhitePixel, nullptr, &strength, 0,
                  0, 0, nullptr, nullptr, nullptr);
}

}  // namespace

void LoadStoryTexts()
{
    constexpr UInt32 count = sizeof kStories / sizeof kStories[0];
    storyTEXT.ManualInit(count);
    for (UInt32 i = 0; i < count; ++i) CToPStr(kStories[i], storyTEXT[i]);
}

const unsigned char* StoryText(SInt16 num)
{
    if (num < 0 || UInt32(num) >= storyTEXT.Size()) return nullptr;
    return storyTEXT[UInt32(num)];
}

Rect StoryTextRect()
{
    return Rect{SInt16(viewRECT.bottom - kLetterboxBar + 8), SInt16(viewRECT.left + 24), SInt16(viewRECT.bottom - 8),
                SInt16(viewRECT.right - 24)};
}

void StoryMode(UInt8 on)
{
    storyMODE = on ? 1 : 0;
    letterboxOn = storyMODE;
    if (!on) return;
    if (storyTEXT.Size() == 0) LoadStoryTexts();
    if (storyTextSIZE == 0) storyTextDELAY = GameSecs(kStartDelay);
}

void ClearStoryText()
{
    storyTextSIZE = 0;
    storyTextDELAY = 0;
    storyTextPAUSE = 0;
}

void AnimateStoryText()
{
    if (!letterboxOn) return;
    const unsigned char* text = StoryText(storyTextNUM);
    if (!text || storyTextSIZE >= text[0]) return;
    if (storyTextDELAY > 0) {
        --storyTextDELAY;
        return;
    }
    if (storyTextPAUSE > 0) {
        --storyTextPAUSE;
        return;
    }
    ++storyTextSIZE;
    if (EndsSentence(text[storyTextSIZE])) storyTextPAUSE = UInt8(GameSecs(kSentenceRest));
}

void DrawLetterbox(bool lowerFlash)
{
    if (drawPAINT && buildPMAP && (letterboxOn || whiteFade)) {
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        PushTextParams();
        if (letterboxOn) DrawBarsAndText();
        if (whiteFade) DrawWhiteFlash();
        PopTextParams();
        PopPort();
    }
    if (lowerFlash && whiteFade) --whiteFade;
}

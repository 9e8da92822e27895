// Scrolling layers and the sky cover: a picture wider than the screen shown
// through a fixed rect at a scroll position, repeating seamlessly; the two
// strips play draws with it (the forest foreground in front of the room and
// the hedge maze's back strip behind it); and the redraw of the sky over a
// sky object through the sky's alpha, so that the horizon stays in front.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// A horizontally wrapping strip. The picture must be at least as wide as
// the destination; then the two parts always cover the destination.
struct ScrollLayer {
    Rect pict;  // the layer's picture in its pixmap
    Rect dest;  // where it is shown
    Rect src1, src2;
    Rect dst1, dst2;
    SInt16 width;     // the destination's width
    SInt16 position;  // the picture column at the destination's left edge

    // width = the destination's width; position as given; the parts.
    void Init(SInt16 start);
    // With `absolute` the offset, less 640 while it is above 639, becomes the
    // position; otherwise the position moves back by the offset.
    void Scroll(SInt16 offset, UInt8 absolute);
    // The absolute form with a 32-bit position.
    void ScrollTo(SInt32 to);

private:
    // Wraps the position once into the picture and recomputes the parts.
    void Wrap();
};

// The forest foreground (scrollPMAP, 640 x 64, shown over the bottom rows
// of the view) and the hedge maze's back strip (set up with the room's
// objects).
extern ScrollLayer foreSCROLL, backSCROLL;

// Once per frame: the forest foreground at 4/3 of the view's scroll, key
// colour skipped, when the room asks for it.
void DrawScrollingForeground();
// The hedge maze's back strip at 1/8 of the view's scroll, behind the room,
// three quarters opaque, its height following the camera (scaled into
// mazeStripPMAP only when that height changes).
void DrawBackStripFade();
// Redraws the sky over `r` (where a star, the sun or the moon was drawn)
// through the sky's alpha, following the drift and wrapping at the sky's
// edges; nothing unless picture 0 of the sky has its alpha.
void DrawSkyAlpha(const Rect* r);

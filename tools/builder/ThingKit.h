// The game's things (creatures, machinery, items, effects, the sky), drawn
// with the painting kit (PaintKit.h) as the people are (Figure.h).
//
// A file of drawn things registers a drawer per frame array with a
// ThingRegistrar at start-up; the frames builder draws each frame of an
// array that has one with it, in place of the labelled shape:
//
//   namespace {
//   void DrawBarrel(Painter& p, int index, int count) { ... }
//   const ThingRegistrar kBarrels{{"barrelFRAME", DrawBarrel}};
//   }
//
// A drawer's painter is the size of the frame.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/builder/PaintKit.h"

using ThingDrawer = void (*)(Painter& painter, int index, int count);

// Where the game touches the frames a drawer draws (their hot rect 0): the
// whole frame (machinery, items, effects), or what is drawn (a creature's
// body, which touches where its pixels are).
enum class ThingTouch { frame, drawn };

// Registers drawers of frame arrays (the array's name as the frame list names
// it, e.g. "barrelFRAME"); an array registered twice stops the builder.
class ThingRegistrar {
public:
    ThingRegistrar(std::initializer_list<std::pair<const char*, ThingDrawer>> drawers,
                   ThingTouch touch = ThingTouch::frame);
};

// The drawer of an array, or null.
ThingDrawer FindThingDrawer(const std::string& array);
// How the game touches an array's frames (frame for an array without a drawer).
ThingTouch ThingTouchOf(const std::string& array);
// The arrays registered twice (empty when none).
std::vector<std::string> ThingsRegisteredTwice();

// A virtual SDL game controller behind the real controller helper, for tests
// that drive the game's input from a pad: the helper's functions installed
// in the game's slots and started, a six-axis, fifteen-button controller
// attached with its triggers at rest. Everything goes again in Detach.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/InputDevices.h"
#include "platform/Padwright.h"

struct VirtualPad {
    mac::PadWBundleRef bundle = nullptr;
    int device = -1;
    SDL_Joystick* stick = nullptr;

    void Attach()
    {
        bundle = mac::PadWCreateBundle();
        ASSERT_NE(bundle, nullptr) << SDL_GetError();
        ::PadWStartup = mac::PadWStartup;
        ::PadWInit = mac::PadWInit;
        ::PadWElementList_Flush = mac::PadWElementList_Flush;
        ::PadWElement_GetComplexState = mac::PadWElement_GetComplexState;
        ::PadWElementList_GetNextEvent = mac::PadWElementList_GetNextEvent;
        ASSERT_EQ(::PadWStartup(bundle), 0);
        ispREADY = 1;
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr);
        SDL_JoystickSetVirtualAxis(stick, 4, -32768);  // triggers at rest
        SDL_JoystickSetVirtualAxis(stick, 5, -32768);
    }
    void Detach()
    {
        if (stick) SDL_JoystickClose(stick);
        stick = nullptr;
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        device = -1;
        mac::PadWShutdown();
    }
    void Press(int button, bool down = true) { SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0); }
};

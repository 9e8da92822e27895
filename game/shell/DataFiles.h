// Data files and resource loading: the game's pixmaps, sounds, voices and
// music.
#pragma once

#include <cstring>

#include "engine/SoundAndMusic.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// The copy of the frame kept under the quit box.
extern mac::PixMapHandle savePMAP;
// The loop voices (0 and 1) with the sounds they loop, the hero's voice and
// his loop voice.
extern MixerChannel* loopCHAN[2];
extern SndCommand2* loopSND[2];
extern MixerChannel* heroCHAN;
extern MixerChannel* heroLoopCHAN;
// The fireplace's secret.
extern SndCommand2 secretSND;
extern SndCommand2 fireplaceSND;
// The room's music and the second stream.
extern Music mainMUSIC;
extern Music altMUSIC;

// The lookup tables of the drowned hero's water colours and of the poisoned
// hero's colours.
extern Ptr waterTABLE;
extern Ptr poisonTABLE;
// Set to 0 around a room restart so that its music starts at once.
extern UInt8 musicFade;

// The game's creator code: "GH3" followed by the byte 0xC6. The data files
// carry it, and the program fills it into the application record.
inline constexpr OSType kGameCreator =
    (OSType('G') << 24) | (OSType('H') << 16) | (OSType('3') << 8) | OSType(0xC6);

// The nine letters of the built-in levels file's key: its rooms and piece
// sets are scrambled under it. Start-up builds builtInCryptKEY from them, and
// the data builder scrambles with the same letters, so every build that
// shares "GH3 Levels" must keep them.
inline constexpr char kBuiltInKeyLetters[] = "Tarnwhelm";
static_assert(sizeof(kBuiltInKeyLetters) == 10, "the built-in key has nine letters");

// The built-in key as a length-prefixed string (key holds at least 10 bytes).
inline void MakeBuiltInCryptKey(unsigned char* key)
{
    key[0] = UInt8(sizeof(kBuiltInKeyLetters) - 1);
    std::memcpy(key + 1, kBuiltInKeyLetters, sizeof(kBuiltInKeyLetters) - 1);
}

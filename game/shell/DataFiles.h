// Data files and resource loading: finding and opening the game's data files,
// the scrambling keys, the lookup tables, the offscreen pixmaps, the sound
// effects, the voices and music, and the animation layouts.
#pragma once

#include <cstring>

#include "engine/sound/SoundAndMusic.h"
#include "platform/ColorCursors.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"

class Level;

// ---------------------------------------------------------------------------
// Offscreen pixmaps, created by LoadResources.
extern mac::PixMapHandle backPMAP, scenePMAP, heroPMAP, heroPMAP2, overlayPMAP, forePMAP, guiPMAP;
// The copy of the frame kept under the quit box.
extern mac::PixMapHandle savePMAP;
extern mac::PixMapHandle fxStuffPMAP, fxBuildPMAP, build32PMAP, enemyPMAP, otherPMAP, specPMAP, masksPMAP,
    blackBMAP, scrollPMAP, backStripPMAP, skyTempPMAP, alphaPMAP, alpha2PMAP, shieldPMAP, skyStuffPMAP, torchPMAP,
    chopperPMAP, chopOverlayPMAP;
extern mac::PixMapHandle bossPMAP[2];
// The hedge maze's back strip scaled to the camera height; kept across
// frames and scaled again only when that height changes.
extern mac::PixMapHandle mazeStripPMAP;
// The smoothed free sprites' scratch: a shape's box at twice its size (the
// size of the build pixmap, used by nothing else).
extern mac::PixMapHandle scalePMAP;
// Sheets that the villain's and the prince's layouts draw from; none is made
// at start-up, so those layouts keep their own.
extern mac::PixMapHandle morvaskPMAP, aldousPMAP;
// The throne's sheet ("Morvask's Throne") while the villain's throne room is
// open: the throne he sits on, drawn under each throne top.
extern mac::PixMapHandle mvthronePMAP;

// The extra width of the pixmaps that draw the ocean's ripples, each side.
constexpr SInt16 oceanRipplePad = 20;

// ---------------------------------------------------------------------------
// Lookup tables (16-bit colour to colour) and the trigonometry tables.
extern Ptr otherTABLE, transTABLE, noheroTABLE, swampTABLE, splatTABLE, glowTABLE, eggTable, bombMutantTABLE;
extern Ptr henchTABLE[4];
// The slime pair: 0 the slime green (of a slime eye's body, the burned
// hero, a swamp splash: wherever one slime table is meant), 1 the slime
// eye's pupil.
extern Ptr slimeTABLE[2];
extern Ptr bossEyeTABLE[2];
extern Ptr fireTABLE, shieldTABLE, purpleTABLE, laserTABLE, stoneTABLE, teleportTABLE, dirtTABLE, medusaTABLE,
    mvguardTABLE, sepiaTABLE, grayscaleTABLE;
// The lookup tables of the drowned hero's water colours and of the poisoned
// hero's colours.
extern Ptr waterTABLE;
extern Ptr poisonTABLE;
extern SInt32 *COS, *SIN, *cos360, *sin360;

// The trigonometry tables are 'math' resources of one big-endian 32-bit
// entry a degree.
constexpr UInt32 kTrigTableType = mac::FourCC("math");
constexpr SInt32 kTrigTableEntries = 360;
// 256 x the cosine or sine of a whole degree from cos360 or sin360, any
// angle reduced into 0..359 first (360 reads entry 0); computed when no
// tables were loaded.
SInt32 Cos360(SInt32 degrees);
SInt32 Sin360(SInt32 degrees);
// Loads the named trigonometry table of the current file into *table (the
// previous one freed). A missing table goes to ReportResError (fatal); one of
// fewer than 360 entries is damaged: the fatal error "The table "<name>" is
// damaged: it holds <n> of its 360 entries.", *table null. 0, or the error
// (when the fatal report returns, as in tests).
OSErr LoadTrigTable(SInt32** table, const unsigned char* name);

// The room mask's shadow colours by mask value, and the room layers whose
// shadows are drawn through the room cache.
extern UInt16 maskTABLE[256];
extern UInt32 maskLAYERS;

// ---------------------------------------------------------------------------
// The game's font numbers, looked up by name by LoadResources.
extern SInt16 castleFONT, chanceryFONT, berlinFONT, hoboFONT, newyorkFONT, appleChanceryFONT, blackmoorFONT;
// The font family number of a font named by a zero-terminated string (0, the
// system font, when there is none of that name).
SInt16 GetFontNum(const char* name);

// ---------------------------------------------------------------------------
// The hand cursor: the colour cursor 'crsr' 129, loaded and made current by
// LoadResources (null when it is missing or unreadable).
extern mac::CCrsrHandle handCURS;

// ---------------------------------------------------------------------------
// Voices and sounds.

// The loop voices (0 and 1) with the sounds they loop, the hero's voice and
// his loop voice.
extern MixerChannel* loopCHAN[2];
extern SndCommand2* loopSND[2];
extern MixerChannel* heroCHAN;
extern MixerChannel* heroLoopCHAN;
// The room's music and the second stream.
extern Music mainMUSIC;
extern Music altMUSIC;
// Set to 0 around a room restart so that its music starts at once.
extern UInt8 musicFade;

// The sound effects, loaded by LoadSounds.
extern SndCommand2 shieldSND, crawlSND, rungSND, oughSND, whoopsSND, dizzySND, shakeSND, throwSND, climbSND,
    yeahSND, yuckSND, groanSND, tripSND, yellSND, owSND, healthSND, hiteyeSND, podOpenSND, acidSND, bigbirdSND,
    wizspellSND, dragonSND, bansheeSND, arrowSND, vibrateSND, guardhitSND, guardfallSND, blastSND, slavesSND,
    hthrowSND, hgroanSND, hkillSND, hlandSND, mosquitoSND, snakeSND, splatSND, chuteOpenSND, ripSND, elixirSND,
    keySND, fuzeSND, bombSND, whistleSND, goldSND, switchSND, chainSND, winchSND, cogwheelSND, handleSND,
    bigdoorSND, spikewallSND, creakSND, bloopSND, waterHissSND, weightSND, bouldSND, logrollSND, spikesSND,
    leavesSND, lightningSND, sparkSND, electricSND, pummelSND, stalacSND, gustSND, laserSND, drumSND, fballSND,
    stoneballSND, freezeSND, chargeSND, fballgetSND, shieldgetSND, swingSND, weapgetSND, weaphangSND, gameoverSND,
    roosterSND, owlSND, checkpointSND, chopperBreakSND, logSND, dustSND, flameSND, dripSND, crumbleSND,
    crackingSND, mudSND, boardsSND, platformSND, bladeSND, headSND, alertSND, buttonSND, checkboxSND, keyboardSND,
    toggleSND, pageSND, bookSlideSND, toneSND, pauseSND, steelBallSND, lifeSND, bonusSND, coinSND, arcadeSND;
extern SndCommand2 stepSND[5];
extern SndCommand2 rockSND[2], whoaSND[2], deathSND[2], broomSND[2], gargoyleSND[2], warthogSND[2],
    tentacleSND[2], whipSND[2], batSND[2], ratSND[2], crowSND[2], mutantSND[2], barrierSND[2], plateSND[2],
    bucketSND[2], doorSND[2], slideSND[2], gateSND[2], teleportSND[2], orbSND[2], weaponSND[2], weapdropSND[2],
    cricketSND[2], buckleSND[2], chopperSND[2], tubeSND[2], bookSND[2], bottleSND[2], armorSND[2], slotsSND[2];
// The main screen's drawbridge: its creak as it starts down, its slam (the
// same sound as weightSND, loaded a second time).
extern SndCommand2 dbridgeSND[2];
extern SndCommand2 birdSND[3], spiderSND[3], splashSND[3], woodClunkSND[3], chandelierSND[3];
// The fireplace's secret.
extern SndCommand2 secretSND;
extern SndCommand2 fireplaceSND;
// The great gate of the castle, heard when the fifth quest orb is set down.
extern SndCommand2 bigGateSND;
// The villain's sounds, loaded by his room's loaders and not at start-up
// (until then they play nothing): 0 "Morvask/Throne Topple", 5 "Morvask/MV
// Throw", 6 "Morvask/Mug Bounce".
extern SndCommand2 morvaskSND[7];
// His footsteps (A, B), his explosion, and the loop of his defeat: "Morvask/MV
// Armor" at the top skill, "Morvask/MV Wins" below it.
extern SndCommand2 mvfootstepSND[2], mvexplodeSND, mvarmorSND;

// ---------------------------------------------------------------------------
// Keys and the creator code.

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
// The nine letters of the key of the hero files, the demo information and
// the custom levels files' options; files written by one build are read by
// the next, so they never change.
inline constexpr char kOptionsKeyLetters[] = "Brackmoor";
static_assert(sizeof(kOptionsKeyLetters) == 10, "the options key has nine letters");

// The keys as length-prefixed strings (key holds at least 10 bytes).
inline void MakeBuiltInCryptKey(unsigned char* key)
{
    key[0] = UInt8(sizeof(kBuiltInKeyLetters) - 1);
    std::memcpy(key + 1, kBuiltInKeyLetters, sizeof(kBuiltInKeyLetters) - 1);
}
inline void MakeOptionsCryptKey(unsigned char* key)
{
    key[0] = UInt8(sizeof(kOptionsKeyLetters) - 1);
    std::memcpy(key + 1, kOptionsKeyLetters, sizeof(kOptionsKeyLetters) - 1);
}
// The options key, built by OpenDataFiles.
extern Str31 optionsCryptKEY;

// ---------------------------------------------------------------------------
// Start-up, in this order (with other steps between).

// Finds and opens the data files: "GH3 Levels" and "GH3 Graphics" (resource
// forks), the audio package "GH3 Audio.gh3data" (its "Sounds" and "Music"
// become the sound and music folders), each looked for beside the program
// first and then in the install's data folder; the custom levels folder in
// the player's data folder, created when missing; builds both keys; makes the
// application's resource file current. A missing or unreadable data file is
// fatal.
void OpenDataFiles();
// The fixed view rects and regions: the room's view (viewRECT, viewRGN), the
// view with the ocean's ripple margins (viewWaterRECT, viewWaterRGN), the
// game rect's region, the status bar's layout, the guard-arm and barrier
// picture cells and the boss picture bounds.
void SetRectsRgns();
extern Rect viewWaterRECT;
extern mac::RgnHandle viewRGN, viewWaterRGN, mainRGN;
// The guard's arm cells in the enemies' sheet (cell 0 over the body, 1-4 the
// arm's positions), the barrier's cell in the other stuff, and the bounds of
// the last boss picture placed without a rect of its own.
extern Rect guardarmPICT[5];
extern Rect barrierPICT;
extern Rect bossRECT;
// The colour table, the fixed voices, the lookup and trigonometry tables, the
// shadow mask, the offscreen pixmaps, the sounds, the hand cursor (made
// current) and the layouts.
void LoadResources();
// The sound effects: the shield's of the current file, then LoadEffects.
void LoadSounds();
// The effects of the sounds folder (missing or damaged ones stay unloaded;
// playing them does nothing). Damaged ones are told once, all in one alert.
void LoadEffects();
// Finds the "Layouts" folder beside the program or in the install's data
// folder; when there is none, an alert, and loading goes on.
void SetupLayoutsFolder();
// Loads the game's 29 layouts into the frame list (each failure its alert).
void LoadLayouts();

// Loads the effect "<path>.aiff" of the sounds folder; 0, or -43 when it
// cannot be opened. A file there that does not load is told as damaged
// (once a run: ReportDamagedSounds).
OSErr LoadGHSound(SndCommand2* sound, const char* path);

// Plays a sound placed at the centre of r in screen coordinates (mirrored
// while a game with the mirror video mode is played). The last two arguments
// are not used.
void PlaySound_GH3(SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume, UInt8 note, SInt16,
                   SInt16);
// The same for a rect in the coordinates of the current room (APPL's room).
void PlayLevelSound_GH3(SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume, UInt8 note,
                        SInt16, SInt16);
// The same for a rect in the coordinates of the given room.
void PlayLevelSound_GH3_(Level* level, SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume,
                         UInt8 note, SInt16, SInt16);

// Releases the pixmaps, lookup tables and hand cursor LoadResources made (at
// shut-down).
void DisposeResources();

// The path (in the sounds folder, without ".aiff") of the i-th effect that
// LoadSounds loads, or null past the last one.
const char* GameSoundPath(int i);

// The engine's pixmap-lock hooks; nothing to do.
void LockLocalPixMaps();
void UnlockLocalPixMaps();

// The names of the layouts LoadLayouts loads, in order (29).
extern const char* const kGameLayoutNames[];
extern const int kGameLayoutCount;

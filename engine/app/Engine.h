// The engine's top unit: its version and the start-up and shut-down that
// bring the engine up around the game's main and take it down again (the
// allocation operators are in engine/core/Allocation).
//
// The order main follows: ToolBoxInit; fill the application record (APPL);
// Startup; the game's loading (LoadPrefs, the InitInputNeeds hook,
// InitGameWindow, which creates the window through InitWindowGL ...); the
// screens; Shutdown(false), which does not return.
#pragma once

#include "engine/core/Appl.h"
#include "platform/ColorCursors.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

constexpr const char* kEngineName = "HV Engine";
constexpr const char* kEngineVersion = "3.0.0";

// ---------------------------------------------------------------------------
// Globals set at start-up

extern UInt8 cursorVIS;           // the engine's record of whether the cursor shows
extern UInt8 animON;              // animation on
extern UInt8 shuttingDown;        // Shutdown has begun


extern SInt16 genevaFONT, chicagoFONT, monacoFONT;

// 16 grey levels: as 8-bit colour indexes, and as pixels of the game depth
// (white at 0, black at 15; filled at 8 and 16 bits only).
extern UInt8 grayINDEX[16];
extern UInt16 grayRGBINDEX[16];

extern UInt8 hasPowerMGR;  // user activity can be reported (never here)

// The main device, the game window, mainRECT, the build pixmap and the
// application's folders are the engine's shared state (engine/core/Appl).

// ---------------------------------------------------------------------------
// Start-up

// Once per run: the clock, the arrow cursor, InitGlobals.
void ToolBoxInit();
// The constant globals above; makes the application's resource file current.
void InitGlobals();
// The engine start-up proper; the application record must be filled.
void Startup();
// Fills grayINDEX, and grayRGBINDEX for a game depth of 8 or 16 (Startup).
void BuildGrayTables(UInt8 depth);
// Creates the game window centred on the main screen, the build pixmap (in
// game-window mode) and the window's OpenGL (none in a headless run,
// mac::HeadlessVideo). Failures are fatal.
void InitWindowGL(SInt16 width, SInt16 height);

// Records the application's folders; `bundle` is ignored (there is one
// application, the running one). Missing data folder: fatal.
void ActivateBundleResources(void* bundle = nullptr);
void DeactivateBundleResources();

void SetupProcessInfo();
void CheckSystemVersion();

// The application's colour cursor (the game's SetCCursor2 sets it); null
// until one is made current.
extern mac::CCrsrHandle currentCURS;
// Shows the application's colour cursor when one is set, else the theme
// arrow.
void SetApplCursor();

// The pixmap of a graphics world or window port.
mac::PixMapHandle GetGWorldPixMap2(mac::CGrafPtr port);
void ClearWindowUpdate();

// ---------------------------------------------------------------------------
// Shut-down

// The ordered shut-down every end of the program passes through: mixers,
// key task, scale table, folders, window and its OpenGL, black backdrop,
// cursor, input devices, the DisposeGlobals hook, a flush of mouse and key
// events. Unless `returnAfter`, ends the process: status 1 after a fatal
// error (errorShutdown set), else 0; then the game window and its OpenGL
// are left for the process's end to take away, and the process ends
// without exit handlers or destructors (through exit under the sanitizers).
void Shutdown(bool returnAfter);

// For tests: the end of the process is this procedure instead (null: the
// process ends again). It receives the exit status.
using ExitProc = void (*)(int status);
void SetShutdownExitForTesting(ExitProc proc);
// For tests: lets ToolBoxInit and Startup run again and clears shuttingDown.
void ResetStartupForTesting();

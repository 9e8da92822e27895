// The scroll camera: which point of the room the game view shows. On every
// camera step it picks the point to follow from the hero's step (and from a
// lift he rides, a camera pin he stands in ...), leads ahead of him in the
// direction he moves, and glides the view there with eased motion; a snap
// puts the view on its target at once. After moving the view it updates the
// parallax layers that depend on the view: the mountains strip, the giant
// tree and the drifting sky.
//
// The camera's position is the centre of the view in room pixels. The frame
// driver steps it 30 times a second; room entry and the hero's reset snap it.
// (engine/Camera.h is the engine's viewer camera, a different thing.)
#pragma once

#include "engine/core/Geometry.h"
#include "platform/MacTypes.h"

class SpriteGH;

class Camera : public MomentumPoint {
public:
    Camera();

    SInt16 lookMaxH;   // look-ahead limits
    SInt16 lookMaxV;
    SInt16 lookH;      // current look-ahead: the target's offset from viewLOC
    SInt16 lookV;
    SInt16 lookGainH;  // look-ahead gained per pixel of hero speed and step
    SInt16 lookGainV;
    Rect bounds;       // the room's pixel rect without its bottom 16 px
};

extern Camera CAM;
// The point the camera follows, before look-ahead (room pixels). An axis a
// step does not update keeps its value.
extern Point viewLOC;
// Direction of the last view move per axis: 1 down or right, -1 up or left,
// 0 none.
extern Point scrollDIR;
// The camera pin in force: its rect is the pin area, `on` says whether a pin
// is armed, `kind` gives the axes it holds (0 horizontal, 1 vertical, 2 both).
extern SpriteGH cameraPIN;
// The mountains strip's place in the view and its parallax term.
extern SInt16 mountainsLOC;
extern SInt16 mountainsOffset;

// Look-ahead, its limits and gains and viewLOC to 0; the motion state stays.
void InitCamera();
// bounds = the current room's pixel rect, its bottom 16 px removed.
void SetCameraView();
// This step's motion parameters and followed point; with `snap` the point
// starts from the centre of the hero's collision rect.
void CheckHeroScroll(UInt8 snap);
// Moves the view (at once with `snap`) and updates the parallax values.
void UpdateScrollView(UInt8 snap);
// The view jumps 128 px ahead of the flying machine.
void AdvanceCameraForChopper();
// Arms the camera pin for a pin marker of the object layer (markers 3595,
// 3596, 3597 give kinds 0, 1, 2) and clears the marker.
void ActivateCameraPin(Rect area, SInt32 cell, UInt16 piece, SInt8 kind);

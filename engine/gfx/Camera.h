// The engine's general camera. One Viewer per axis keeps a view of a given
// half-size centred on the points it is asked to follow, inside a world of a
// given extent: it looks ahead in the direction the points move, changes its
// velocity by a limited amount per update (limited jointly over the axes by an
// ellipse or an ellipsoid) and moves by a limited step.
//
// Each frame: add the points to follow on every axis (AddPoint, PinPoint),
// let every axis compute the velocity it wants (Update), then move all axes
// together (SynchViewer). All values are world pixels; arithmetic is single
// precision, square roots double precision.
#pragma once

#include "platform/MacTypes.h"

class Viewer {
public:
    Viewer() = default;
    Viewer(float pos, float maxStep, UInt8 easeEdges, UInt8 limitAtEdges, SInt16 lookAhead, float maxAccel,
           float leadTime, SInt16 margin, SInt16 halfView, SInt16 extent)
    {
        Init(pos, maxStep, easeEdges, limitAtEdges, lookAhead, maxAccel, leadTime, margin, halfView, extent);
    }
    void Init(float pos, float maxStep, UInt8 easeEdges, UInt8 limitAtEdges, SInt16 lookAhead, float maxAccel,
              float leadTime, SInt16 margin, SInt16 halfView, SInt16 extent);

    // Puts the view at a position at rest.
    void JumpTo(float position);
    void AddPoint(float x);
    // Records a point that must stay in the window (pos - margin .. pos +
    // margin) without adding it to the average. When the point is outside,
    // *adjust (may be null) is limited so that the view does not move away
    // from it: to at least 0 (or lastMove) below the window, at most 0 (or
    // lastMove) above it.
    void PinPoint(float x, float* adjust);
    // With points: pointSum becomes their average.
    void AveragePoints();
    void ResetPointAverage();
    // The velocity the axis wants (wantVel) from the average of its points;
    // nothing when no point was added.
    void Update();

    float pos = 0;
    float lastMove = 0;
    float maxStep = 0;
    SInt16 lookAhead = 0;
    float maxAccel = 0;
    float leadTime = 0;
    SInt16 margin = 0;
    SInt16 halfView = 0;
    SInt16 extent = 0;
    SInt16 pointCount = 0;
    float pointSum = 0;
    float minPoint = 0;
    float maxPoint = 0;
    float prevTarget = 0;
    float targetVel = 0;
    float wantVel = 0;
    float vel = 0;
    float velChange = 0;
    UInt8 easeEdges = 0;
    UInt8 limitAtEdges = 0;
};

// Moves n (1, 2 or 3) axes together. With synch the velocities change toward
// the wanted ones, limited jointly by maxAccel (unless a followed point is out
// of its window) and only slowing down unless the target keeps accelerating;
// then every axis moves by at most maxStep toward velocity + target, and the
// targets and point averages start over. Call Update on every axis first; an
// axis that was given no point keeps its previous target.
void SynchViewer(Viewer* viewers, SInt16 n, UInt8 synch);

// The radius of the ellipse with semi-axes a and b in the direction (dx, dy).
float RadiusAtLineThroughElipse2D(float a, float b, float dx, float dy);
// The radius of the ellipsoid with semi-axes a, b and c in the direction
// (dx, dy, dz).
float RadiusAtLineThroughElipsoid3D(float a, float b, float c, float dx, float dy, float dz);
// Longer than max: scaled to length max, returns max; else returns the length.
float PinVector3D(float* x, float* y, float* z, float max);

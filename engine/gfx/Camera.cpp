#include "engine/gfx/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Geometry.h"

void Viewer::Init(float pos_, float maxStep_, UInt8 easeEdges_, UInt8 limitAtEdges_, SInt16 lookAhead_,
                  float maxAccel_, float leadTime_, SInt16 margin_, SInt16 halfView_, SInt16 extent_)
{
    pos = pos_;
    maxStep = maxStep_;
    easeEdges = easeEdges_;
    limitAtEdges = limitAtEdges_;
    lookAhead = lookAhead_;
    maxAccel = maxAccel_;
    leadTime = leadTime_;
    margin = margin_;
    halfView = halfView_;
    extent = extent_;
    lastMove = 0;
    pointCount = 0;
    pointSum = 0;
    targetVel = 0;
    vel = 0;
    wantVel = 0;
    velChange = 0;
    minPoint = maxPoint = prevTarget = pos;
}

void Viewer::JumpTo(float position)
{
    pos = prevTarget = position;
    lastMove = 0;
    targetVel = 0;
    vel = 0;
}

void Viewer::AddPoint(float x)
{
    ++pointCount;
    pointSum += x;
}

void Viewer::PinPoint(float x, float* adjust)
{
    float a = adjust ? *adjust : 0.0f;
    // The window's ends as the whole pixels they were stored in.
    const float low = float(SInt16(SInt32(pos - float(margin))));
    const float high = float(SInt16(SInt32(float(margin) + pos)));
    if (x < low) a = targetVel > 0 ? std::max(a, 0.0f) : std::max(a, lastMove);
    if (x > high) a = targetVel < 0 ? std::min(a, 0.0f) : std::min(a, lastMove);
    minPoint = std::min(minPoint, x);
    maxPoint = std::max(maxPoint, x);
    if (adjust) *adjust = a;
}

void Viewer::AveragePoints()
{
    if (pointCount) pointSum = pointSum / float(pointCount);
}

void Viewer::ResetPointAverage()
{
    pointCount = 0;
    pointSum = 0;
    minPoint = maxPoint = pos;
}

void Viewer::Update()
{
    if (pointCount == 0) return;
    AveragePoints();
    const float half = float(halfView);
    const float far = float(extent) - half;  // the last centre that keeps the view in the world
    float t = std::max(pointSum, half);
    if (t > far) t = far;

    // Near the world's ends the target may only move so fast. (A view of no
    // size has no ends to ease toward.)
    if (easeEdges && maxAccel != 0 && halfView >= 1) {
        if (pointSum < 2 * half)
            pointSum = std::max(pointSum, prevTarget - std::max(maxAccel, (t - half) / half * maxStep));
        if (pointSum > float(extent) - 2 * half)
            pointSum = std::min(pointSum, prevTarget + std::max(maxAccel, (far - t) / half * maxStep));
    }
    if (halfView < 1 || lookAhead < 1) return;

    const float ahead = float(lookAhead);
    wantVel = ahead * (t - prevTarget) / leadTime;

    if (limitAtEdges && maxAccel != 0) {
        const float d = (maxStep - maxAccel) / maxAccel * ahead;
        if (half + d > pointSum) {
            const float q1 = (t - half) * -ahead / d;
            if (q1 > wantVel) wantVel = q1;
        }
        if (pointSum > far - d) {
            const float q2 = (far - t) * ahead / d;
            if (wantVel > q2) wantVel = q2;
        }
    }
    // Never so fast that the least point falls behind the look-ahead, nor
    // the greatest ahead of it.
    const float a = std::max(ahead - (t - minPoint), 0.0f);
    if (wantVel > a) wantVel = a;
    const float b = std::min(-ahead - (t - maxPoint), 0.0f);
    if (b > wantVel) wantVel = b;
}

namespace {

float Target(const Viewer& v) { return v.pointCount ? v.pointSum : v.prevTarget; }

}  // namespace

void SynchViewer(Viewer* viewers, SInt16 n, UInt8 synch)
{
    if (!viewers || n < 1 || n > 3) return;
    if (synch) {
        float P = 0, V = 0;
        bool outside = false;
        for (SInt16 i = 0; i < n; ++i) {
            const Viewer& v = viewers[i];
            const float d = Target(v) - v.prevTarget;
            V += v.targetVel * v.targetVel;
            P += d * v.targetVel;
            if (v.pos - float(v.margin) > v.minPoint || v.maxPoint > v.pos + float(v.margin)) outside = true;
        }
        const float S = float(std::sqrt(double(V)));
        const float projection = S > 0 ? P / S : 0.0f;
        const bool keepAccelerating = projection > 0.99f * S;

        for (SInt16 i = 0; i < n; ++i) viewers[i].velChange = viewers[i].wantVel - viewers[i].vel;
        if (!outside) {
            if (n == 1) {
                Viewer& v = viewers[0];
                v.velChange = std::clamp(v.velChange, -v.maxAccel, v.maxAccel);
            } else if (n == 2) {
                const float r = RadiusAtLineThroughElipse2D(viewers[0].maxAccel, viewers[1].maxAccel,
                                                            viewers[0].velChange, viewers[1].velChange);
                PinVector(&viewers[0].velChange, &viewers[1].velChange, r);
            } else {
                const float r = RadiusAtLineThroughElipsoid3D(viewers[0].maxAccel, viewers[1].maxAccel,
                                                              viewers[2].maxAccel, viewers[0].velChange,
                                                              viewers[1].velChange, viewers[2].velChange);
                PinVector3D(&viewers[0].velChange, &viewers[1].velChange, &viewers[2].velChange, r);
            }
        }
        for (SInt16 i = 0; i < n; ++i) {
            Viewer& v = viewers[i];
            // Only a target that keeps accelerating lets the speed grow.
            if (!keepAccelerating && (v.vel >= 0) == (v.velChange >= 0)) v.velChange = 0;
            v.vel += v.velChange;
        }
    }
    for (SInt16 i = 0; i < n; ++i) {
        Viewer& v = viewers[i];
        float p = v.vel + Target(v);
        if (std::fabs(p - v.pos) > v.maxStep) p = p > v.pos ? v.pos + v.maxStep : v.pos - v.maxStep;
        v.lastMove = p - v.pos;
        v.pos = p;
    }
    for (SInt16 i = 0; i < n; ++i) {
        Viewer& v = viewers[i];
        const float target = Target(v);
        v.targetVel = target - v.prevTarget;
        v.prevTarget = target;
        v.ResetPointAverage();
    }
}

float RadiusAtLineThroughElipse2D(float a, float b, float dx, float dy)
{
    const float a2 = a * a, b2 = b * b;
    const float q = b2 + (a2 - b2) / (1 + dy * dy * a2 / (dx * dx * b2));
    return float(std::sqrt(double(q)));
}

float RadiusAtLineThroughElipsoid3D(float a, float b, float c, float dx, float dy, float dz)
{
    const float a2 = a * a, b2 = b * b, c2 = c * c;
    const float q = c2 + (a2 - c2) / (1 + (a2 / (dx * dx)) * (dz / c2 + dy / b2)) +
                    (b2 - c2) / (1 + (b2 / (dy * dy)) * (dz / c2 + dx / a2));
    return float(std::sqrt(double(q)));
}

float PinVector3D(float* x, float* y, float* z, float max)
{
    const float L = float(std::sqrt(double(*x * *x + *y * *y + *z * *z)));
    if (L > max) {
        const float scale = max / L;
        *x *= scale;
        *y *= scale;
        *z *= scale;
        return max;
    }
    return L;
}

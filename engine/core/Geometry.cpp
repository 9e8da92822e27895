#include "engine/core/Geometry.h"

#include "platform/FixMath.h"

#include <cmath>
#include <limits>

static_assert(sizeof(MomentumPoint) == 20, "MomentumPoint keeps its stored field layout");

namespace {

// 32-bit wrap-around arithmetic, as on the engine's 32-bit machine, without
// the undefined behaviour of signed overflow.
SInt32 Wrap32(SInt64 x) { return SInt32(UInt32(UInt64(x))); }

SInt32 Abs32(SInt32 x) { return x < 0 ? Wrap32(-SInt64(x)) : x; }

// A float coordinate passed where the engine's routine takes a short:
// truncated towards zero, clamped to the 16-bit range (NaN gives 0).
SInt16 FloatToShort(float f)
{
    if (!(f == f)) return 0;
    if (f >= 32767.0f) return 32767;
    if (f <= -32768.0f) return -32768;
    return SInt16(f);
}

}  // namespace

// ---- Directions and distances ----

SInt16 AngleFromCoords(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb)
{
    SInt16 dv = SInt16(vb - va);
    SInt16 e = SInt16(ha - hb);
    if (dv == 0) return e < 1 ? 0 : 180;
    if (e == 0) return dv < 1 ? 270 : 90;
    // (dv x 65536) / e fits 32 bits except for -32768 x 65536 / -1, which
    // saturates (the angle is 90 either way).
    SInt64 slope = SInt64(dv) * 65536 / e;
    if (slope > std::numeric_limits<SInt32>::max()) slope = std::numeric_limits<SInt32>::max();
    SInt16 angle = mac::AngleFromSlope(Fixed(slope));
    if (dv < 0) angle += 180;
    if (angle == 360) angle = 0;
    return angle;
}

SInt16 AngleFromPoints(Point a, Point b) { return AngleFromCoords(a.h, a.v, b.h, b.v); }

SInt32 DistFromCoords(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb)
{
    SInt32 dh = SInt32(hb) - ha;
    SInt32 dv = SInt32(vb) - va;
    UInt32 sum = UInt32(dh) * UInt32(dh) + UInt32(dv) * UInt32(dv);
    // (dh^2 + dv^2) x 256 read as an unsigned 2.30 fraction; its root in 2.30
    // is sqrt(sum) x 2^19.
    Fract root = mac::FracSqrt(Fract(sum * 256u));
    return root / (1 << 19);
}

SInt16 DistFromPoints(Point a, Point b) { return SInt16(DistFromCoords(a.h, a.v, b.h, b.v)); }

void RotatePoint(Point* out, Point center, SInt16 degrees, SInt16 radius)
{
    Fixed radians = Fixed(degrees) * 1144;  // 1144 / 65536 ~ pi / 180
    Fixed c = mac::Frac2Fix(mac::FracCos(radians));
    Fixed s = mac::Frac2Fix(mac::FracSin(radians));
    out->h = SInt16(Wrap32(SInt64(center.h) + Wrap32(SInt64(radius) * c)) >> 8);
    out->v = SInt16(Wrap32(SInt64(center.v) + Wrap32(SInt64(radius) * s)) >> 8);
}

SInt16 ApproachAngle(SInt16 current, SInt16 target, SInt16 full)
{
    if (current == target) return 0;
    SInt32 d = SInt32(current) - target;
    if (d >= full) d -= full;
    if (d < 0) d += full;
    if (d >= full / 2) return SInt16(full - d);
    return SInt16(-d);
}

void CalcRotation(SInt16 angle, SInt16 full, SInt16* rest, UInt8* flipH, UInt8* flipV,
                  SInt8* quarterTurns)
{
    const SInt32 e = full / 8;
    const SInt32 q = full / 4;
    const SInt32 h = full / 2;
    const SInt32 a = angle;
    SInt32 r = 0;
    UInt8 flip = 0;
    SInt8 turns = 0;
    if (a >= 0 && a <= e) {
        r = a;
    } else if (a > e && a < q) {
        r = q - a, flip = 1, turns = 1;
    } else if (a >= q && a <= q + e) {
        r = a - q, turns = 1;
    } else if (a > q + e && a < h) {
        r = h - a, flip = 1;
    } else if (a >= h && a <= h + e) {
        r = a - h, turns = 2;
    } else if (a > h + e && a < 3 * q) {
        r = 3 * q - a, flip = 1, turns = 3;
    } else if (a >= 3 * q && a <= 3 * q + e) {
        r = a - 3 * q, turns = 3;
    } else if (a > 3 * q + e && a < full) {
        r = full - a, flip = 1, turns = 2;
    }
    *rest = SInt16(r);
    *flipH = flip;
    *flipV = 0;
    *quarterTurns = turns;
}

Boolean LineInRect(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb, Rect* r)
{
    if (r->bottom <= r->top || r->right <= r->left) return 0;

    SInt32 x1 = ha, y1 = va, x2 = hb, y2 = vb;
    SInt32 left = r->left, right = r->right, top = r->top, bottom = r->bottom;
    if (Abs32(SInt32(vb) - va) >= Abs32(SInt32(hb) - ha)) {
        // The longer extent runs vertically: swap the axes.
        x1 = va, y1 = ha, x2 = vb, y2 = hb;
        left = r->top, right = r->bottom, top = r->left, bottom = r->right;
    }
    if (x1 > x2) {
        SInt32 t = x1;
        x1 = x2, x2 = t;
        t = y1;
        y1 = y2, y2 = t;
    }
    if (left > x2 || right < x1) return 0;

    if (y1 == y2) return (bottom < y1 || top > y2) ? 0 : 1;

    const float m = float(y2 - y1) / float(x2 - x1);
    auto y = [&](SInt32 x) { return float(y1) + float(x - x1) * m; };
    if (y1 >= y2) {  // rising (towards the top of the screen)
        if (top > y1 || bottom < y2 || float(top) > y(left) || y(right) > float(bottom)) return 0;
    } else {  // falling
        if (top > y2 || bottom < y1 || float(top) > y(right) || y(left) > float(bottom)) return 0;
    }
    return 1;
}

// ---- Floating-point vectors ----

float Component_A_Along_B(float ax, float ay, float bx, float by)
{
    float length = std::sqrt(bx * bx + by * by);
    if (length == 0.0f) return 0.0f;
    return (ax * bx + ay * by) / length;
}

float PinVector(float* x, float* y, float max)
{
    float length = std::sqrt(*x * *x + *y * *y);
    if (length > max) {
        float scale = max / length;
        *x *= scale;
        *y *= scale;
        return max;
    }
    return length;
}

float ExtendVector(float* x, float* y, float min)
{
    float length = std::sqrt(*x * *x + *y * *y);
    if (length < min) {
        if (length < 0.001f) {
            *x = min;
            *y = 0.0f;
        } else {
            float scale = min / length;
            *x *= scale;
            *y *= scale;
        }
        return min;
    }
    return length;
}

void SetVectorLength(float* x, float* y, float length)
{
    float current = std::sqrt(*x * *x + *y * *y);
    if (current == 0.0f) {
        *x = 0.0f;
        *y = 0.0f;
        return;
    }
    float scale = length / current;
    *x *= scale;
    *y *= scale;
}

// sin and cos of k x 11.25 degrees, rounded to float (generated once with
// Python's math.sin/math.cos; the exact zeros written as 0).
const float SINFloat[32] = {
    0.0f,          0.195090324f,  0.382683426f,  0.555570245f,  //
    0.707106769f,  0.831469595f,  0.923879504f,  0.980785251f,  //
    1.0f,          0.980785251f,  0.923879504f,  0.831469595f,  //
    0.707106769f,  0.555570245f,  0.382683426f,  0.195090324f,  //
    0.0f,          -0.195090324f, -0.382683426f, -0.555570245f, //
    -0.707106769f, -0.831469595f, -0.923879504f, -0.980785251f, //
    -1.0f,         -0.980785251f, -0.923879504f, -0.831469595f, //
    -0.707106769f, -0.555570245f, -0.382683426f, -0.195090324f,
};
const float COSFloat[32] = {
    1.0f,          0.980785251f,  0.923879504f,  0.831469595f,  //
    0.707106769f,  0.555570245f,  0.382683426f,  0.195090324f,  //
    0.0f,          -0.195090324f, -0.382683426f, -0.555570245f, //
    -0.707106769f, -0.831469595f, -0.923879504f, -0.980785251f, //
    -1.0f,         -0.980785251f, -0.923879504f, -0.831469595f, //
    -0.707106769f, -0.555570245f, -0.382683426f, -0.195090324f, //
    0.0f,          0.195090324f,  0.382683426f,  0.555570245f,  //
    0.707106769f,  0.831469595f,  0.923879504f,  0.980785251f,
};

void CalcReflection(float* vx, float* vy, float nx, float ny)
{
    SInt32 k = SInt32(AngleFromCoords(0, 0, FloatToShort(nx), FloatToShort(ny))) * 32 / 360;
    k &= 31;
    float s = SINFloat[k], c = COSFloat[k];
    float x = s * *vy + c * *vx;
    float y = c * *vy - s * *vx;
    if (x > 0.0f) x = -x;
    const SInt32 back = (32 - k) & 31;
    s = SINFloat[back], c = COSFloat[back];
    *vx = s * y + c * x;
    *vy = c * y - s * x;
}

// ---- 16-bit integer vectors ----

SInt32 SlowSqrt(SInt32 n)
{
    if (n < 1) return 0;
    SInt32 x = 10000;
    // x stays >= 1 for n >= 1, and x + n / x stays far below 2^31.
    for (int i = 0; i < 20; ++i) x = (x + n / x) >> 1;
    return x;
}

SInt16 PinVector(SInt16* x, SInt16* y, SInt16 max)
{
    SInt32 sum = Wrap32(SInt64(*x) * *x + SInt64(*y) * *y);
    SInt32 length = SlowSqrt(sum);
    if (max < length) {
        *x = SInt16(SInt32(*x) * max / length);
        *y = SInt16(SInt32(*y) * max / length);
        return max;
    }
    if (max < 0 && length == 0) {  // nothing to scale (the formula would divide by 0)
        *x = 0;
        *y = 0;
        return max;
    }
    return SInt16(length);
}

void Component_A_Along_B_Vector(SInt16* ax, SInt16* ay, SInt16 bx, SInt16 by)
{
    SInt32 length = SlowSqrt(Wrap32(SInt64(bx) * bx + SInt64(by) * by));
    SInt32 c = 0;
    if (length != 0) c = Wrap32(SInt64(*ax) * bx + SInt64(*ay) * by) / length;
    *ax = bx;
    *ay = by;
    PinVector(ax, ay, SInt16(c));
}

// ---- Eased motion ----

SInt32 SummationAmount(SInt32 n)
{
    SInt64 magnitude = n < 0 ? -SInt64(n) : SInt64(n);
    SInt64 k = 0, total = 0;
    while (total < magnitude) total += ++k;
    return n < 0 ? SInt32(-k) : SInt32(k);
}

SInt32 SummationTotal(SInt32 n)
{
    SInt64 magnitude = n < 0 ? -SInt64(n) : SInt64(n);
    SInt64 total = magnitude * (magnitude + 1) / 2;
    return Wrap32(n < 0 ? -total : total);
}

void MomentumCoord(SInt16 current, SInt16 target, SInt16* velocity, SInt8* state, SInt16* limit,
                   SInt16 accel)
{
    const SInt32 d = SInt32(target) - current;
    const SInt32 distance = d < 0 ? -d : d;
    *state = 1;
    SInt32 step = accel;
    if (distance <= 2 * SInt32(accel)) {
        *limit = SInt16(d / 2);
        step = distance / 2;
        if (distance < 2) {
            *velocity = 0;
            *state = 0;
        }
    } else if (accel == 0) {
        *limit = 0;  // accel x anything (the formula would divide by 0)
    } else {
        *limit = SInt16(SInt32(accel) * SummationAmount((d / 2) / accel));
    }

    const SInt32 lim = *limit;
    const SInt32 vel = *velocity;
    if ((lim < 0 ? -lim : lim) >= (vel < 0 ? -vel : vel) && *state == 1) {
        *velocity = SInt16(lim >= 1 ? vel + step : vel - step);
    } else if (*state == 0) {
        *velocity = 0;
    } else if (lim == 0) {
        *velocity = 0;
        *state = 0;
    } else {
        *state = -1;
    }

    if (lim > 0 && *velocity > lim) *velocity = SInt16(lim);
    if (lim < 0 && *velocity < lim) *velocity = SInt16(lim);
}

void SynchPoints(SInt16* h, SInt16* v, SInt16 targetH, SInt16 targetV, SInt16* velH, SInt16* velV,
                 SInt16 maxSpeed)
{
    const SInt16 toH = SInt16(targetH - *h);
    const SInt16 toV = SInt16(targetV - *v);
    Component_A_Along_B_Vector(velH, velV, toH, toV);
    PinVector(velH, velV, maxSpeed);
    if (maxSpeed > 0) {
        if (toH != 0 && *velH == 0) *velH = toH > 0 ? 1 : -1;
        if (toV != 0 && *velV == 0) *velV = toV > 0 ? 1 : -1;
    }
    *h = SInt16(*h + *velH);
    *v = SInt16(*v + *velV);
}

void MomentumPoint::Reset()
{
    v = 0;
    h = 0;
    limitH = 0;
    limitV = 0;
    velH = 0;
    velV = 0;
    stateH = 0;
    stateV = 0;
    accelH = 2;
    accelV = 2;
    speedLimit = 32;
}

void MomentumPoint::Update(Point* target)
{
    MomentumCoord(h, target->h, &velH, &stateH, &limitH, accelH);
    MomentumCoord(v, target->v, &velV, &stateV, &limitV, accelV);
    SynchPoints(&h, &v, target->h, target->v, &velH, &velV, speedLimit);
}

Boolean MomentumPoint::Aligned(Point* target) const { return h == target->h && v == target->v ? 1 : 0; }

// ---- Bits ----

int CountBits(unsigned int x)
{
    int count = 0;
    while (x != 0) {
        x &= x - 1;
        ++count;
    }
    return count;
}

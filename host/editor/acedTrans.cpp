/*
 * Converts coordinates by way of the world system. Each system code becomes a frame of origin and
 * unit axes, the user and display frames being read afresh from the system variables on each call.
 * The source frame expands the given coordinates into a world vector, and dot products with the
 * target axes read it back. Codes that are not RTSHORT 0 to 3, and null arguments, give RTERROR
 * with the result untouched.
 */
#include "host/editor/acedTrans.h"

#include <cmath>

#include "host/editor/SystemVariables.h"

namespace {

struct Vec {
    double x, y, z;
};

Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Add(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Scale(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A zero vector has no direction, so it becomes the Z axis and no division by zero can occur.
Vec Unit(const Vec& a)
{
    const double length = std::sqrt(Dot(a, a));
    return length > 0.0 ? Scale(a, 1.0 / length) : Vec{0.0, 0.0, 1.0};
}

// An orthonormal system: origin and axes in world coordinates.
struct Frame {
    Vec origin{0.0, 0.0, 0.0};
    Vec x{1.0, 0.0, 0.0};
    Vec y{0.0, 1.0, 0.0};
    Vec z{0.0, 0.0, 1.0};
};

Vec Variable(const wchar_t* name)
{
    host::SystemVariables::Value value;
    host::SystemVariables::instance().get(name, value);
    return {value.point[0], value.point[1], value.point[2]};
}

Frame UserFrame()
{
    Frame frame;
    frame.origin = Variable(L"UCSORG");
    frame.x = Unit(Variable(L"UCSXDIR"));
    frame.z = Unit(Cross(frame.x, Variable(L"UCSYDIR")));
    // y is rebuilt from z and x, so the frame stays orthonormal even when UCSYDIR is not exactly
    // perpendicular to UCSXDIR.
    frame.y = Cross(frame.z, frame.x);
    return frame;
}

Frame DisplayFrame()
{
    Frame frame;
    frame.origin = Variable(L"TARGET");
    frame.z = Unit(Variable(L"VIEWDIR"));
    // The arbitrary-axis rule gives the view's x axis without twist.
    const Vec helper = std::fabs(frame.z.x) < 1.0 / 64.0 && std::fabs(frame.z.y) < 1.0 / 64.0
        ? Vec{0.0, 1.0, 0.0} : Vec{0.0, 0.0, 1.0};
    const Vec ax = Unit(Cross(helper, frame.z));
    const Vec ay = Cross(frame.z, ax);
    const double twist = host::SystemVariables::instance().getReal(L"VIEWTWIST");
    const double c = std::cos(twist);
    const double s = std::sin(twist);
    // The axes turn against the twist, so the picture turns with it: seen from +Z with a twist of
    // 90 degrees, world X reads as display (0, 1).
    frame.x = Add(Scale(ax, c), Scale(ay, -s));
    frame.y = Add(Scale(ax, s), Scale(ay, c));
    return frame;
}

bool FrameOf(const resbuf* code, Frame& frame)
{
    if (code == nullptr || code->restype != RTSHORT)
        return false;
    switch (code->resval.rint) {
    case 0:
        frame = Frame();
        return true;
    case 1:
        frame = UserFrame();
        return true;
    case 2:
    case 3:
        frame = DisplayFrame();
        return true;
    default:
        return false;
    }
}

}

int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement, ads_point result)
{
    Frame source;
    Frame target;
    if (point == nullptr || result == nullptr || !FrameOf(from, source) || !FrameOf(to, target))
        return RTERROR;
    // The input is copied before anything is written, so result may be the same array as point.
    const Vec local{point[0], point[1], point[2]};
    Vec world = Add(Add(Scale(source.x, local.x), Scale(source.y, local.y)), Scale(source.z, local.z));
    if (displacement == 0)
        world = Add(world, source.origin);
    // Origins count for points only: with a user origin of (10, 0, 0) and world axes, user (1, 2,
    // 0) becomes world (11, 2, 0), but as a displacement it stays (1, 2, 0).
    const Vec relative = displacement == 0 ? Sub(world, target.origin) : world;
    result[0] = Dot(relative, target.x);
    result[1] = Dot(relative, target.y);
    result[2] = Dot(relative, target.z);
    return RTNORM;
}

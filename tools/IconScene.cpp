#include "IconScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace IconScene {
namespace {

struct Vector3 {
    double x, y, z;
};

Vector3 Scaled(Vector3 v, double factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
Vector3 Sum(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// Screen y grows downwards; the scene's y grows upwards and z towards the viewer.
Point OnScreen(Vector3 v) { return {v.x, -v.y}; }

const Rgba Ink{0, 0, 0, 1};
const Rgba Red{255, 0, 0, 1};
const Rgba LitYellow{255, 255, 0, 1};
const Rgba ShadedYellow{176, 160, 0, 1};

constexpr double OutlineHalfWidth = 0.6;
// Half the width of the lines between the faces of one die.
constexpr double EdgeHalfWidth = 0.6;
constexpr double PipRadius = 0.13;

// A die lying on the table, turned about the vertical and tipped towards the viewer.
struct Die {
    Point centre;
    double edge;
    double turnDegrees;
    // Pips on the faces whose outward normal is +x, -x, +y, -y, +z, -z; opposite faces add up to 7.
    std::array<int, 6> pips;
};

constexpr double TiltDegrees = 28;

std::array<Vector3, 3> Axes(const Die& die) {
    const double turn = die.turnDegrees * std::numbers::pi / 180, tilt = TiltDegrees * std::numbers::pi / 180;
    const auto rotate = [&](Vector3 v) {
        const Vector3 turned{v.x * std::cos(turn) + v.z * std::sin(turn), v.y,
                             -v.x * std::sin(turn) + v.z * std::cos(turn)};
        return Vector3{turned.x, turned.y * std::cos(tilt) - turned.z * std::sin(tilt),
                       turned.y * std::sin(tilt) + turned.z * std::cos(tilt)};
    };
    return {Scaled(rotate({1, 0, 0}), die.edge), Scaled(rotate({0, 1, 0}), die.edge),
            Scaled(rotate({0, 0, 1}), die.edge)};
}

std::vector<Point> PipPlaces(int pips) {
    constexpr double a = 0.3, m = 0.5, b = 0.7;
    switch (pips) {
    case 1: return {{m, m}};
    case 2: return {{b, a}, {a, b}};
    case 3: return {{b, a}, {m, m}, {a, b}};
    case 4: return {{a, a}, {b, a}, {a, b}, {b, b}};
    case 5: return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
    default: return {{a, a}, {a, m}, {a, b}, {b, a}, {b, m}, {b, b}};
    }
}

struct VisibleFace {
    Face shape;
    Rgba colour;
    int pips;
};

// The three faces turned towards the viewer, lit from the upper left.
std::vector<VisibleFace> VisibleFaces(const Die& die) {
    const std::array<Vector3, 3> axes = Axes(die);
    const Vector3 centre{die.centre.x, -die.centre.y, 0};
    std::vector<VisibleFace> faces;
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        const Vector3 normal = Scaled(axes[axis], face % 2 == 0 ? 1 : -1);
        if (normal.z <= 0) {
            continue;
        }
        const Vector3 across = axes[(axis + 1) % 3], down = axes[(axis + 2) % 3];
        const Vector3 corner = Sum(Sum(centre, Scaled(normal, 0.5)), Scaled(Sum(across, down), -0.5));
        const bool lit = normal.y > std::abs(normal.x) || normal.x < 0;
        faces.push_back(
            {{OnScreen(corner), OnScreen(across), OnScreen(down)}, lit ? LitYellow : ShadedYellow, die.pips[face]});
    }
    return faces;
}

// Outline first, for the whole die, so that no face's outline cuts into a neighbour's pips.
void PaintDie(Canvas& canvas, const Die& die) {
    const std::vector<VisibleFace> faces = VisibleFaces(die);
    for (const VisibleFace& face : faces) {
        canvas.Paint(Shapes::FaceInset(face.shape, -OutlineHalfWidth), Ink);
    }
    for (const VisibleFace& face : faces) {
        canvas.Paint(Shapes::FaceInset(face.shape, EdgeHalfWidth), face.colour);
        for (const Point& place : PipPlaces(face.pips)) {
            canvas.Paint(Shapes::PipOnFace(face.shape, place, PipRadius), Ink);
        }
    }
}

// An "S" of two half-rings with a bar through it, outlined in black so that it reads on any
// background and over the yellow.
void PaintDollar(Canvas& canvas, Point centre, double height) {
    const double bowl = height / 4, stroke = height * 0.15, bar = stroke * 0.75;
    const auto shape = [&](double grow) {
        const Point upper{centre.x, centre.y - bowl}, lower{centre.x, centre.y + bowl};
        const double inner = bowl - stroke / 2 - grow, outer = bowl + stroke / 2 + grow;
        Shape s = Shapes::Union(Shapes::RingArc(upper, inner, outer, 90 - grow * 8, 335 + grow * 8),
                                Shapes::RingArc(lower, inner, outer, -90 - grow * 8, 155 + grow * 8));
        const double reach = height / 2 + stroke * 0.9 + grow;
        return Shapes::Union(s, Shapes::Rect({centre.x - bar / 2 - grow, centre.y - reach},
                                             {centre.x + bar / 2 + grow, centre.y + reach}));
    };
    canvas.Paint(shape(0.9), Ink);
    canvas.Paint(shape(0), Red);
}

}  // namespace

void Paint(Canvas& canvas) {
    PaintDie(canvas, Die{{9.5, 11.5}, 11.5, 35, {5, 2, 1, 6, 3, 4}});
    PaintDie(canvas, Die{{22.5, 21.5}, 11.5, -28, {1, 6, 2, 5, 4, 3}});
    PaintDollar(canvas, {25.5, 7}, 10);
}

}  // namespace IconScene

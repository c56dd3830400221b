#pragma once
// One end of one element as seen from a node of the boundary graph.  The
// entry lives in the set of its home node; its twin, the other end of the
// same element, lives in the set of the far node.
//
// The node reference is the home node's number rather than an iterator into
// the graph's map: a number stays meaningful in a copy of the graph and can
// never be an empty or wrongly typed holder, so removing an edge has nothing
// to cast and nothing that can throw.
#include <cstdint>

#include "engine/elements/CKrvElement.h"
#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGeVector2d.h"

// How an edge leaves a node, in the order the turn rules compare edges: the
// counter-clockwise angle of its tangent from a reference direction, and for
// tangent edges the signed curvature along the way out (positive turning
// counter-clockwise), so that of two tangent curves the one bending
// clockwise comes first.
struct CEdgeTurnKey {
    double m_Angle = 0.0;
    double m_Curvature = 0.0;
};

class CKrvBoundaryNode {
public:
    int HomeEnd() const { return 1 - m_FarEnd; }
    std::int32_t ElementNo() const { return m_Element->m_ElementNo; }
    AcGePoint2d HomePoint() const;

    // The unit tangent with which the element leaves the given end.  A chord
    // to a point inside the curve would misorder a curve and a line that
    // leave the node close together, and the face walk would then close
    // through a chord that is not in the drawing.
    AcGeVector2d Direction(int end) const;
    // Signed curvature along the way out of the given end.
    double Curvature(int end) const;
    // The key of this entry leaving its home node, measured from reference.
    CEdgeTurnKey TurnKey(const AcGeVector2d& reference) const;

    int m_HomeNode = -1;
    int m_FarNode = -1;
    CKrvElement* m_Element = nullptr;
    // 0: the element's start point lies at the far node; 1: its end point.
    std::int16_t m_FarEnd = 0;
};

// Entries of a node set, one per element, ordered by element number.
struct IterSetNodeComp {
    bool operator()(const CKrvBoundaryNode& a, const CKrvBoundaryNode& b) const
    {
        return ElementNumberLess()(a.m_Element, b.m_Element);
    }
};

// Angles closer than this are one tangent direction, told apart by curvature.
constexpr double kTangentTieAngle = 1e-9;
// The widest angle between two tangents that their curvatures may still
// reorder (see TurnLead): far above the angles rounding parts the tangents
// of touching curves by (a small multiple of the square root of the unit
// roundoff), and below any crossing a drawing means.
constexpr double kNearTangentAngle = 1e-4;

// The angle between the tangents of two edges, of curvatures ka and kb,
// below which TurnLead may reorder them: what the curvatures turn them by
// over half of m_SubFuzz, up to kNearTangentAngle.
double NearTangentBand(double ka, double kb);

// How far the second of two edges leaving a node lies counter-clockwise of
// the first as the turn rules see it, given the signed angle from the first
// tangent to the second and their curvatures.  Where two curves touch, the
// node lies where their touching point was found, and rounding moves that
// point along them by far more than it moves a crossing (the curves part
// only with the square of the distance from it); their tangents there
// differ by the curvatures times that shift, so the angle between them says
// nothing of their order (the face between them would be lost).  Half of
// m_SubFuzz out, their chords part by their curvatures: tangents within
// NearTangentBand are ordered by those chords (to second order, the angle
// plus the curvatures' turn); the others, and tangents within
// kTangentTieAngle (which the tie rule orders by curvature alone), keep
// their angle.
double TurnLead(double apart, double ka, double kb);

// Strict order of turn keys: by TurnLead, and with the tie rule above.
bool TurnKeyLess(const CEdgeTurnKey& a, const CEdgeTurnKey& b);

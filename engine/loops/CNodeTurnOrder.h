#pragma once
// The edges of one node in the order of the directions they leave it in,
// for a node where many edges meet (the centre of a star of lines).  The
// walks visit such a node once per face round it, and the turn rule would
// key and sort all of its edges at every visit; here the order is read
// once, and the edge a walk takes is found by a search next to the arrival.
// Edges that the walks remove meanwhile are dropped from the order when a
// search meets them.
//
// An answer is given only where it is clear: no other edge leaves within
// the clear angle (kClearAngle, widened by the angle within which the
// node's curvatures may reorder nearly tangent edges) of the chosen one,
// nor of the arrival's way back, so that the rule's own keys (with their
// tie and tangent rules) pick the same edge.  Otherwise the caller keys and
// sorts the node as usual.
//
// Why a clear answer is the rule's: the rule measures each edge's angle
// from the way back as the angle between two vectors, where the order
// subtracts two directions' angles; the two differ by rounding alone, a
// few units in the last place of 2 pi, far below kClearAngle.  With no
// edge within the clear angle of the way back on either side, no key is
// moved to 0 or 2 pi by the tangent rule, and the arrival's key (-1) stays
// below all; the face walk takes the least key after it, the outline walk
// the greatest.  An edge whose key lies more than the tie angle and the
// near-tangent band below (or above) every other's compares less (or
// greater) than each of them outright, whatever their curvatures; a stable
// sort (insertion within runs, then merges) passes every other element over
// such an edge, so it ends first (or last) even where near ties among the
// others make the comparison intransitive.
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "host/geometry/AcGeVector2d.h"

class CKrvElement;

class CNodeTurnOrder {
public:
    // Nodes with fewer edges are keyed and sorted at every visit.
    static constexpr std::size_t kLeastEdges = 64;
    static constexpr double kClearAngle = 1e-7;

    // Whether the element still has its entry at the node.
    using Present = std::function<bool(const CKrvElement*)>;

    // Each edge's element and the unit direction in which it leaves the node;
    // answers are clear past clearAngle (at least kClearAngle), which for
    // curves holds the angle within which their curvatures may reorder two
    // edges.
    explicit CNodeTurnOrder(const std::vector<std::pair<const CKrvElement*, AcGeVector2d>>& edges,
                            double clearAngle = kClearAngle);

    // The edge the face walk leaves by after arriving along arrival, whose
    // way back leaves the node along back: the first counter-clockwise of
    // back.  Null when that is not clear.
    const CKrvElement* FaceTurn(const AcGeVector2d& back, const CKrvElement* arrival, const Present& present);
    // The edge the outline walk leaves by: the first clockwise of back.
    // Null when that is not clear.
    const CKrvElement* OutlineTurn(const AcGeVector2d& back, const CKrvElement* arrival, const Present& present);
    // The edges with the least, the second greatest and the greatest
    // counter-clockwise angle from reference, as a start at the node takes
    // them; false when they are not clear.
    bool StartTurns(const AcGeVector2d& reference, const Present& present, const CKrvElement*& least,
                    const CKrvElement*& secondGreatest, const CKrvElement*& greatest);

private:
    using Order = std::multimap<double, const CKrvElement*>;

    // The counter-clockwise angle of the entry's direction from the
    // reference angle, in [0, 2 pi).
    static double From(double reference, Order::const_iterator it);
    // The first edge present counter-clockwise (or clockwise) of back,
    // other than the arrival; null when that is not clear.
    const CKrvElement* NextTurn(const AcGeVector2d& back, const CKrvElement* arrival, const Present& present,
                                bool counterClockwise);
    // Up to count edges present other than skip, going counter-clockwise
    // (or clockwise) from the reference angle; the absent ones met go.
    void Collect(double reference, bool counterClockwise, const CKrvElement* skip, std::size_t count,
                 const Present& present, std::vector<Order::const_iterator>& found);

    Order m_ByAngle;
    double m_Clear;
};

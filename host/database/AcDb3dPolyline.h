/*
 * Declares a 3D chain of straight segments as a curve that can be evaluated, cut, projected and
 * exploded. Its own state is just the vertex list and the closed flag; segment count and parameter
 * range are derived from them on each call, so an edit leaves no cached value to refresh.
 */
#pragma once
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbCurve.h"

// A chain of straight segments in space, vertices kept in the polyline.
// The parameter is the vertex index, as for the planar polylines.
class HOST_API AcDb3dPolyline : public AcDbCurve
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDb3dPolyline);
    AcDb3dPolyline() = default;

    Acad::ErrorStatus appendVertex(const AcGePoint3d& position);
    int numVerts() const { return static_cast<int>(m_points.size()); }
    Acad::ErrorStatus getVertexAt(int index, AcGePoint3d& position) const;
    Acad::ErrorStatus setClosed(bool closed);

    bool isClosed() const override { return m_closed; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    // One line per segment, the closing one last.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDb3dPolyline(*this); }

protected:
    AcDb3dPolyline(const AcDb3dPolyline&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
    std::vector<double> spanParams() const override;
    // Returns a new polyline; from and to are parameters of this one, with from below to.
    AcDbCurve* makePiece(double from, double to) const override;

private:
    int numSegments() const;
    // The modulo maps index numVerts() to vertex 0, which ends the closing segment. The list must
    // not be empty, or the modulo divides by zero.
    AcGePoint3d vertex(int index) const { return m_points[static_cast<std::size_t>(index) % m_points.size()]; }

    std::vector<AcGePoint3d> m_points;
    // The closing segment is implied by this flag; the first vertex is not stored again at the
    // end.
    bool m_closed = false;
};

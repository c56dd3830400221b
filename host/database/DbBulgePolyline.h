#pragma once
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbCurve.h"
#include "host/geometry/AcGePoint2d.h"

// The planar polylines' common part: vertices in the object coordinate
// system of the normal at an elevation, each with the bulge of the segment
// that leaves it (tan of a quarter of its sweep, positive counter-clockwise
// about the normal) and its widths.  The parameter is the vertex index:
// vertex i at i, the range [0, n - 1], or [0, n] when closed, the closing
// segment running from the last vertex back to the first with the last
// vertex's bulge.  Within a segment the parameter grows with the length.
class HOST_API DbBulgePolyline : public AcDbCurve
{
public:
    int numVerts() const { return static_cast<int>(m_points.size()); }
    AcGeVector3d normal() const { return m_normal; }
    double elevation() const { return m_elevation; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus setElevation(double elevation);
    Acad::ErrorStatus setClosed(bool closed);
    Acad::ErrorStatus getBulgeAt(int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(int index, double bulge);
    // True when no segment is an arc.
    bool isOnlyLines() const;

    // The closed flag: a polyline whose last vertex meets its first is
    // still open unless the flag is set.
    bool isClosed() const override { return m_closed; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    // The absolute enclosed area, arc segments included; an open polyline is
    // closed by a straight chord.
    Acad::ErrorStatus getArea(double& area) const override;
    // Parallel planes keep the kind; otherwise a polyline of lines only
    // becomes a 3D polyline and one with arcs fails with eNotApplicable.
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    // Lines and arcs, one per segment in order (the closing one last), with
    // the polyline's normal and properties; arcs run counter-clockwise
    // about the normal, so a clockwise segment's arc starts at its end.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // The plane through vertex 0 with the normal.
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

protected:
    struct Segment
    {
        AcGePoint2d start;
        AcGePoint2d end;
        double bulge = 0.0;
        AcGePoint2d center;
        double radius = 0.0;
        double startAngle = 0.0;
        double sweep = 0.0;
        double length = 0.0;
        bool isArc() const { return sweep != 0.0; }
        AcGePoint2d pointAt(double fraction) const;
        AcGeVector2d derivAt(double fraction) const;
    };

    DbBulgePolyline() = default;
    DbBulgePolyline(const DbBulgePolyline&) = default;

    // A free polyline of the same class, empty, with this one's plane.
    virtual DbBulgePolyline* newEmpty() const = 0;

    int numSegments() const;
    Segment segment(int index) const;
    AcGePoint3d toWorld(const AcGePoint2d& point) const;
    bool validIndex(int index) const { return index >= 0 && index < numVerts(); }
    void insertVertex(int index, const AcGePoint2d& point, double bulge, double startWidth, double endWidth);
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
    std::vector<double> spanParams() const override;
    AcDbCurve* makePiece(double from, double to) const override;

    std::vector<AcGePoint2d> m_points;
    std::vector<double> m_bulges;
    std::vector<double> m_startWidths;
    std::vector<double> m_endWidths;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_elevation = 0.0;
    bool m_closed = false;

private:
    // The segment and the fraction within it of a parameter in range.
    void locate(double param, int& index, double& fraction) const;
};

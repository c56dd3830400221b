#pragma once
#include <string>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGeDoubleArray.h"
#include "host/geometry/AcGePoint2dArray.h"

// A filled area: loops of 2D vertices with bulges in the plane of the
// normal at an elevation, the first loop the outline and the others its
// holes.  Only the pattern's name and type are kept (the stand-in draws
// nothing); associativity is always off.
class HOST_API AcDbHatch : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbHatch);

    enum HatchPatternType
    {
        kUserDefined = 0,
        kPreDefined = 1,
        kCustomDefined = 2
    };
    enum HatchStyle
    {
        kNormal = 0,
        kOuter = 1,
        kIgnore = 2
    };
    enum HatchLoopType
    {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2
    };

    AcDbHatch() = default;
    // A copy is free, whatever the original is.
    AcDbHatch(const AcDbHatch&) = default;

    Acad::ErrorStatus setPattern(HatchPatternType type, const wchar_t* name);
    HatchPatternType patternType() const { return m_patternType; }
    const wchar_t* patternName() const { return m_patternName.c_str(); }
    bool isSolidFill() const;
    Acad::ErrorStatus setHatchStyle(HatchStyle style);
    HatchStyle hatchStyle() const { return m_style; }
    Acad::ErrorStatus setAssociative(bool associative);
    bool associative() const { return false; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setElevation(double elevation);
    double elevation() const { return m_elevation; }

    // bulges may be empty (all straight) or one per vertex.
    Acad::ErrorStatus appendLoop(int loopType, const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges);
    int numLoops() const { return static_cast<int>(m_loops.size()); }
    Acad::ErrorStatus getLoopAt(int index, int& loopType, AcGePoint2dArray& vertices, AcGeDoubleArray& bulges) const;
    Acad::ErrorStatus removeLoopAt(int index);
    // Computes nothing in the stand-in beyond checking that there is a loop.
    Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbHatch(*this); }

protected:
    // Uniform transforms, and any affine one for loops without arcs.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    struct Loop
    {
        int type;
        std::vector<AcGePoint2d> vertices;
        std::vector<double> bulges;
    };

    std::vector<Loop> m_loops;
    std::wstring m_patternName = L"SOLID";
    HatchPatternType m_patternType = kPreDefined;
    HatchStyle m_style = kNormal;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_elevation = 0.0;
};

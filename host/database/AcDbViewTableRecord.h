/*
 * Carries the settings of a view as plain values that can be copied and changed without a
 * database. Each getter and setter touches one field, with no range check, no write check and no
 * effect on the other fields, so the caller has to keep related values in step.
 */
#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbSymbolTableRecord.h"
#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

// A view: what a viewport shows.  Commands keep free records as values (the
// current view captured and restored); nothing here needs a table.
class HOST_API AcDbViewTableRecord : public AcDbSymbolTableRecord
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbViewTableRecord);
    AcDbViewTableRecord() = default;
    // Public here, while the base class keeps its copy constructor protected; this lets callers
    // copy records by value.
    AcDbViewTableRecord(const AcDbViewTableRecord& other) = default;

    AcGePoint2d centerPoint() const { return m_center; }
    void setCenterPoint(const AcGePoint2d& center) { m_center = center; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    AcGePoint3d target() const { return m_target; }
    void setTarget(const AcGePoint3d& target) { m_target = target; }
    AcGeVector3d viewDirection() const { return m_direction; }
    void setViewDirection(const AcGeVector3d& direction) { m_direction = direction; }
    double viewTwist() const { return m_twist; }
    void setViewTwist(double twist) { m_twist = twist; }
    double lensLength() const { return m_lensLength; }
    void setLensLength(double length) { m_lensLength = length; }
    double frontClipDistance() const { return m_frontClip; }
    // The distance is stored whether or not the clip is on; setFrontClipEnabled switches it
    // separately, and the back clip works the same way.
    void setFrontClipDistance(double distance) { m_frontClip = distance; }
    double backClipDistance() const { return m_backClip; }
    void setBackClipDistance(double distance) { m_backClip = distance; }
    bool perspectiveEnabled() const { return m_perspective; }
    void setPerspectiveEnabled(bool on) { m_perspective = on; }
    bool frontClipEnabled() const { return m_frontClipOn; }
    void setFrontClipEnabled(bool on) { m_frontClipOn = on; }
    bool backClipEnabled() const { return m_backClipOn; }
    void setBackClipEnabled(bool on) { m_backClipOn = on; }
    bool frontClipAtEye() const { return m_frontClipAtEye; }
    void setFrontClipAtEye(bool on) { m_frontClipAtEye = on; }

    AcDbObject* clone() const override { return new AcDbViewTableRecord(*this); }

private:
    AcGePoint2d m_center;
    // A fresh record has height and width 1, so the ratio of the two is defined before either is
    // set.
    double m_height = 1.0;
    double m_width = 1.0;
    AcGePoint3d m_target;
    // A fresh record has the z axis as its direction, with no twist, perspective or clipping.
    AcGeVector3d m_direction = AcGeVector3d::kZAxis;
    double m_twist = 0.0;
    double m_lensLength = 50.0;
    double m_frontClip = 0.0;
    double m_backClip = 0.0;
    bool m_perspective = false;
    bool m_frontClipOn = false;
    bool m_backClipOn = false;
    // Starts true although m_frontClipOn starts false, so neither flag can be read from the other.
    bool m_frontClipAtEye = true;
};

#pragma once
#include <string>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbSymbolTableRecord.h"
#include "host/geometry/AcGePoint3d.h"

class AcDbBlockTableRecordIterator;
class AcDbEntity;

// A block definition or a space: its entities in the order they were
// appended, and the base point references insert it by.
class HOST_API AcDbBlockTableRecord : public AcDbSymbolTableRecord
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbBlockTableRecord);
    AcDbBlockTableRecord() = default;

    // The record must be resident and open for write, the entity free; the
    // entity is left open for write for the caller to close.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Entity ids in block order, erased ones included.
    const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }
    bool hasEntities() const;

    AcGePoint3d origin() const { return m_origin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    bool isLayout() const;
    bool isAnonymous() const;
    // An external reference: its entities come from another drawing (the
    // stand-in keeps them in the record, as the reader found them).
    bool isFromExternalReference() const { return m_xref; }
    Acad::ErrorStatus setIsFromExternalReference(bool xref);
    const wchar_t* pathName() const { return m_path.c_str(); }
    Acad::ErrorStatus setPathName(const wchar_t* path);

protected:
    // Erasing a block erases its entities with it; unerasing brings them
    // back.
    void subErase(bool erasing) override;

private:
    std::vector<AcDbObjectId> m_entities;
    AcGePoint3d m_origin;
    std::wstring m_path;
    bool m_xref = false;
};

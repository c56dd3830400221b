#pragma once
#include <string>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbObject.h"

// A named collection of entities, held in the group dictionary.  A group
// made anonymous takes a fresh "*A<n>" key, so the name it was added under
// is free for the next group.
class HOST_API AcDbGroup : public AcDbObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbGroup);
    AcDbGroup() = default;
    explicit AcDbGroup(const wchar_t* description, bool selectable = true);

    const wchar_t* name() const { return m_name.c_str(); }
    const wchar_t* description() const { return m_description.c_str(); }
    Acad::ErrorStatus setDescription(const wchar_t* description);
    bool isSelectable() const { return m_selectable; }
    Acad::ErrorStatus setSelectable(bool selectable);
    bool isAnonymous() const { return m_anonymous; }
    Acad::ErrorStatus setAnonymous();

    // The id must be a valid entity of the group's database; an id already
    // in the group is refused.
    Acad::ErrorStatus append(const AcDbObjectId& id);
    Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
    Acad::ErrorStatus remove(const AcDbObjectId& id);
    bool has(const AcDbObjectId& id) const;
    // Members that are not erased.
    int numEntities() const;
    int allEntityIds(AcDbObjectIdArray& ids) const;

    AcDbObject* clone() const override { return new AcDbGroup(*this); }

private:
    friend class AcDbDictionary;

    AcDbGroup(const AcDbGroup&) = default;

    std::wstring m_name;
    std::wstring m_description;
    std::vector<AcDbObjectId> m_members;
    bool m_selectable = true;
    bool m_anonymous = false;
};

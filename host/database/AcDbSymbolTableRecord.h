#pragma once
#include <string>

#include "host/HostApi.h"
#include "host/database/AcDbObject.h"

// A named entry of a symbol table (block, layer, text style, view).
class HOST_API AcDbSymbolTableRecord : public AcDbObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbSymbolTableRecord);

    const wchar_t* getName() const { return m_name.c_str(); }
    Acad::ErrorStatus getName(const wchar_t*& name) const;
    // A resident record refuses a name another record of its table has.
    Acad::ErrorStatus setName(const wchar_t* name);

protected:
    AcDbSymbolTableRecord() = default;
    AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;

private:
    std::wstring m_name;
};

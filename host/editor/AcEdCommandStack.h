#pragma once
#include <list>
#include <string>

#include "host/HostApi.h"
#include "host/rx/AcRx.h"
#include "host/rx/AcRxObject.h"

typedef void (*AcRxFunctionPtr)();

// Command flags the host understands.
namespace ACRX_CMD {
enum Flags {
    kModal = 0,
    kTransparent = 1,
    kUsePickSet = 2,
    kRedraw = 4,
};
}

// One registered command.
class HOST_API AcEdCommand : public AcRxObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcEdCommand);

    AcEdCommand(std::wstring group, std::wstring globalName, std::wstring localName, int flags,
                AcRxFunctionPtr function, void* resourceHandle);

    AcRxFunctionPtr functionAddr() const { return m_function; }
    int commandFlags() const { return m_flags; }
    const wchar_t* groupName() const { return m_group.c_str(); }
    const wchar_t* globalName() const { return m_globalName.c_str(); }
    const wchar_t* localName() const { return m_localName.c_str(); }
    void* resourceHandle() const { return m_resourceHandle; }

private:
    std::wstring m_group;
    std::wstring m_globalName;
    std::wstring m_localName;
    int m_flags;
    AcRxFunctionPtr m_function;
    void* m_resourceHandle;
};

// The host's command stack.  Names are compared without regard to case, as
// the user types them; a global or local name is unique across all groups.
class HOST_API AcEdCommandStack : public AcRxObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcEdCommandStack);

    AcEdCommandStack();
    ~AcEdCommandStack() override;

    Acad::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                 const wchar_t* localName, int commandFlags,
                                 AcRxFunctionPtr function, void* uiContext = nullptr,
                                 int functionCode = -1, void* resourceHandle = nullptr,
                                 AcEdCommand** commandOut = nullptr);
    Acad::ErrorStatus removeCmd(const wchar_t* groupName, const wchar_t* globalName);
    Acad::ErrorStatus removeGroup(const wchar_t* groupName);

    AcEdCommand* lookupGlobalCmd(const wchar_t* name) const;
    AcEdCommand* lookupLocalCmd(const wchar_t* name) const;
    // A name as the user typed it: a local name, else a global one.
    AcEdCommand* lookupCmd(const wchar_t* name) const;
    int commandCount() const;

private:
    std::list<AcEdCommand*>* m_commands;
};

// The command stack from the system registry.
HOST_API AcEdCommandStack* acedRegCmds();

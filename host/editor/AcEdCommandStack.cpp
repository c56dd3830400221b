/*
 * Keeps the registered commands in a list that owns them and finds them by walking it. Adding goes
 * through the same lookups that serve callers, which keeps each kind of name unique and lets a
 * lookup stop at its first match. Removal deletes the command object, so a pointer obtained from a
 * lookup or from commandOut must not be used afterwards.
 */
#include "host/editor/AcEdCommandStack.h"

#include "host/rx/AcRxDictionary.h"
#include "host/rx/RxNames.h"

HOST_RX_DEFINE_MEMBERS(AcEdCommand, AcRxObject)
HOST_RX_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {

// Only null and the empty text count as blank; a name made of spaces passes.
bool Blank(const wchar_t* text)
{
    return text == nullptr || *text == L'\0';
}

}

AcEdCommand::AcEdCommand(std::wstring group, std::wstring globalName, std::wstring localName,
                         int flags, AcRxFunctionPtr function, void* resourceHandle)
    : m_group(std::move(group)), m_globalName(std::move(globalName)),
      m_localName(std::move(localName)), m_flags(flags), m_function(function),
      m_resourceHandle(resourceHandle)
{
}

AcEdCommandStack::AcEdCommandStack() : m_commands(new std::list<AcEdCommand*>)
{
}

AcEdCommandStack::~AcEdCommandStack()
{
    for (AcEdCommand* command : *m_commands)
        delete command;
    delete m_commands;
}

Acad::ErrorStatus AcEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                               const wchar_t* localName, int commandFlags,
                                               AcRxFunctionPtr function, void*, int,
                                               void* resourceHandle, AcEdCommand** commandOut)
{
    if (Blank(groupName) || Blank(globalName) || Blank(localName) || function == nullptr)
        return Acad::eInvalidInput;
    // Each name is compared with its own kind only. A new command with local name LINE is accepted
    // although another has the global name LINE; lookupCmd then finds the new one, because it
    // tries local names first.
    if (lookupGlobalCmd(globalName) != nullptr || lookupLocalCmd(localName) != nullptr)
        return Acad::eDuplicateKey;
    auto* command = new AcEdCommand(groupName, globalName, localName, commandFlags, function,
                                    resourceHandle);
    // From here the list owns the command, and removeCmd, removeGroup or the destructor frees it.
    m_commands->push_back(command);
    if (commandOut != nullptr)
        *commandOut = command;
    return Acad::eOk;
}

// Group and global name must both match: the right command name under another group gives
// eKeyNotFound.
Acad::ErrorStatus AcEdCommandStack::removeCmd(const wchar_t* groupName, const wchar_t* globalName)
{
    if (Blank(groupName) || Blank(globalName))
        return Acad::eInvalidInput;
    for (auto it = m_commands->begin(); it != m_commands->end(); ++it) {
        if (host::SameNameIgnoringCase((*it)->groupName(), groupName) &&
            host::SameNameIgnoringCase((*it)->globalName(), globalName)) {
            delete *it;
            // The iterator is invalid after this erase, so the loop has to be left at once. One
            // match is enough, since addCommand keeps global names unique.
            m_commands->erase(it);
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const wchar_t* groupName)
{
    if (Blank(groupName))
        return Acad::eInvalidInput;
    bool found = false;
    for (auto it = m_commands->begin(); it != m_commands->end();) {
        if (host::SameNameIgnoringCase((*it)->groupName(), groupName)) {
            delete *it;
            // erase returns the following element, so this branch must not advance as well, or it
            // would skip the neighbour of each removed command.
            it = m_commands->erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found ? Acad::eOk : Acad::eKeyNotFound;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const wchar_t* name) const
{
    if (Blank(name))
        return nullptr;
    for (AcEdCommand* command : *m_commands)
        if (host::SameNameIgnoringCase(command->globalName(), name))
            return command;
    return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const wchar_t* name) const
{
    if (Blank(name))
        return nullptr;
    for (AcEdCommand* command : *m_commands)
        if (host::SameNameIgnoringCase(command->localName(), name))
            return command;
    return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupCmd(const wchar_t* name) const
{
    AcEdCommand* command = lookupLocalCmd(name);
    return command != nullptr ? command : lookupGlobalCmd(name);
}

int AcEdCommandStack::commandCount() const
{
    return static_cast<int>(m_commands->size());
}

// Looks the stack up by its registry key on each call and keeps no pointer. Treat the result as
// possibly null, as RunCommand does.
AcEdCommandStack* acedRegCmds()
{
    return AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
}

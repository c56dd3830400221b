/*
 * Serves the one document the manager owns: calls naming another are refused with eInvalidInput,
 * locks go through to the count in the document's database, and text to execute goes to the shared
 * input queue.
 */
#include "host/app/AcApDocManager.h"

#include <string>

#include "host/app/AcDbHostApplicationServices.h"

#include "host/database/AcDbDatabase.h"
#include "host/editor/InputQueue.h"

AcApDocument* AcApDocManager::document(const AcDbDatabase* database)
{
    // Without the null test, a null argument would match a document that has no database.
    return database != nullptr && database == m_document.database() ? &m_document : nullptr;
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* document, AcAp::DocLockMode mode, const wchar_t*,
                                               const wchar_t*, bool)
{
    if (document != &m_document)
        return Acad::eInvalidInput;
    // These modes succeed without raising the count, so such a call must not be paired with
    // unlockDocument.
    if (mode == AcAp::kNone || mode == AcAp::kNotLocked)
        return Acad::eOk;
    AcDbDatabase* database = document->database();
    if (database == nullptr)
        return Acad::eNullPtr;
    return database->lockDocument() ? Acad::eOk : Acad::eLockViolation;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* document)
{
    if (document != &m_document)
        return Acad::eInvalidInput;
    AcDbDatabase* database = document->database();
    // With no lock counted there is nothing to give back, so the count is not lowered.
    if (database == nullptr || database->documentLockCount() == 0)
        return Acad::eNotApplicable;
    database->unlockDocument();
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* document, const wchar_t* text, bool, bool,
                                                      bool echoString)
{
    if (document != &m_document || text == nullptr)
        return Acad::eInvalidInput;
    std::wstring characters(text);
    for (wchar_t& c : characters)
        if (c == L' ')
            c = L'\n';
    host::InputQueue::instance().type(characters, echoString);
    return Acad::eOk;
}

AcApDocManager* acDocManagerPtr()
{
    static AcApDocManager s_manager;
    return &s_manager;
}

AcApDocument* curDoc()
{
    return acDocManagerPtr()->curDocument();
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const
{
    return acdbWorkingDatabase();
}

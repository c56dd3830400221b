#pragma once
#include "host/HostApi.h"
#include "host/app/AcApDocument.h"
#include "host/rx/AcRx.h"

// The host's documents.  The stand-in host has one document, which is the
// current and the active one from the start.
//
// A document lock is a count, not an exclusive hold: it marks the document
// as being changed and succeeds from any thread, any number of times, also
// while the user-interface thread sits in a modal loop with a lock of its
// own (the plug-in's workers lock the document while the command that
// started them waits for them; an exclusive lock would deadlock there).
class HOST_API AcApDocManager
{
public:
    AcApDocManager() = default;
    AcApDocManager(const AcApDocManager&) = delete;
    AcApDocManager& operator=(const AcApDocManager&) = delete;

    AcApDocument* curDocument() { return &m_document; }
    AcApDocument* mdiActiveDocument() { return &m_document; }
    int documentCount() const { return 1; }
    // The document of a database, or null.
    AcApDocument* document(const AcDbDatabase* database);

    Acad::ErrorStatus lockDocument(AcApDocument* document, AcAp::DocLockMode mode = AcAp::kWrite,
                                   const wchar_t* globalCommandName = nullptr,
                                   const wchar_t* localCommandName = nullptr, bool prompt = true);
    Acad::ErrorStatus unlockDocument(AcApDocument* document);

    // Sends characters to the document's command line as if typed: a line
    // ends at CR or LF (a trailing blank ends it too, as the command line
    // takes a blank for Enter outside text prompts), U+0003 cancels the
    // waiting prompt.  Activation and wrap-up concern several documents;
    // with one they change nothing.  Without echo the prompt that takes
    // the line does not show it.
    Acad::ErrorStatus sendStringToExecute(AcApDocument* document, const wchar_t* text, bool activate = true,
                                          bool wrapUpInactiveDoc = false, bool echoString = true);

private:
    AcApDocument m_document;
};

HOST_API AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

HOST_API AcApDocument* curDoc();

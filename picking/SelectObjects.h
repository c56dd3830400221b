#pragma once
// The select-objects prompt of a run that starts without a pick-first
// selection.  Its two keywords open the settings or the About dialog without
// leaving the prompt: the objects selected so far stay selected.
#include "host/editor/AdsDefs.h"

class CDivData;

// Empties what an earlier selection left in the context and asks the user
// for objects into context.m_SelectionSet.  100 when at least one object was
// selected; 700 after Escape, Enter with nothing selected or a failed
// prompt.  The host's keyword callback is the same afterwards as before.
// User-interface thread only.
int SelectObjects(CDivData& context);

// The keyword callback of that prompt; the host passes the global keyword
// ("SEttings" or "ABout", in any letter case).  Always answers null, so that
// the prompt goes on once the dialog is closed.  Never throws: the host calls
// it from inside its prompt.
resbuf* OnSelectKeyword(const wchar_t* keyword);

#pragma once
#include <windows.h>

// Every notification of the list, sent to its parent as WM_NOTIFY, and the
// end of an edit, which an in-place editor sends to the list.  The list
// itself sends key 0 and no text or date.
struct ListNotify {
    NMHDR hdr;
    int item;
    int subItem;
    WORD key;
    const wchar_t* text;
    const SYSTEMTIME* date;
};

#pragma once
// The fields the settings pages must not let go with 0: a scale factor of 0
// makes every area infinite, a custom tolerance of 0 reaches the engine's
// divisions, and a text height of 0 makes invisible marks.  An empty field
// reads as 0 too.  A height or tolerance counts only while its mode uses it:
// its field is disabled otherwise and nothing reads it.
class CSettingsData;

struct NeededValue {
    // The edit field, to put the focus in.
    int editId = 0;
    // The texts naming it: its group and its own caption.
    int groupTextId = 0;
    int captionTextId = 0;
};

// The first field of the page that needs a value above 0; editId 0 when
// every field of the page is fine.
NeededValue FindNeededValueOnGeneralPage(const CSettingsData& record);
NeededValue FindNeededValueOnAccuracyPage(const CSettingsData& record);

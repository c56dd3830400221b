#pragma once
#include <mutex>
#include <vector>

#include "host/HostApi.h"
#include "host/geometry/AcArray.h"

class AcDbEntity;

enum AcGiTransientDrawingMode {
    kAcGiMain = 0,
    kAcGiSprite = 1,
    kAcGiDirectShortTerm = 2,
    kAcGiHighlight = 3,
    kAcGiDirectTopmost = 4,
    kAcGiContrast = 5,
    kAcGiDrawingModeCount = 6,
};

// Entities drawn over the drawing without being part of it.  The caller
// owns them and must erase them before deleting them.  A transient shows
// only in the viewports of its list (CVPORT numbers the one viewport of the
// host); the modes draw in their order, topmost last, over the drawing.
class HOST_API AcGiTransientManager
{
public:
    struct Entry {
        AcDbEntity* entity = nullptr;
        int mode = kAcGiMain;
        int subMode = 0;
        std::vector<int> viewports;
    };

    // False when the entity is null, already added, or the mode unknown.
    bool addTransient(AcDbEntity* entity, AcGiTransientDrawingMode mode, int subDrawingMode,
                      const AcArray<int>& viewportNumbers);
    // Takes the entity out of the listed viewports (all of them for an
    // empty list); false, and nothing else, for an entity never added.
    bool eraseTransient(AcDbEntity* entity, const AcArray<int>& viewportNumbers);
    bool eraseTransients(AcGiTransientDrawingMode mode, int subDrawingMode, const AcArray<int>& viewportNumbers);
    // The entity changed: it is drawn anew in the listed viewports.
    void updateTransient(AcDbEntity* entity, const AcArray<int>& viewportNumbers);

    // Host side: what to draw in a viewport, in drawing order (by mode,
    // then sub-mode, then the order of adding).
    std::vector<Entry> entries(int viewport) const;
    std::vector<Entry> allEntries() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

HOST_API AcGiTransientManager* acgiGetTransientManager();

#pragma once
// The run context of one command: the selection, the drawing curves taken
// from it, the engine's elements, the work plane and the ids of the owner
// block and the target layer.  Made on the user-interface thread before the selection prompt and
// destroyed as the last step of the command; in between, the selection and
// computation workers write it one at a time while the user-interface
// thread waits in the progress dialog, and the join of each worker is the
// only synchronisation.
#include <deque>
#include <list>
#include <memory>

#include <boost/thread/thread.hpp>

#include "engine/elements/CKrvElement.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/elements/ElementDiscretisation.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "engine/loops/FindRegions.h"
#include "host/database/AcDbEntity.h"
#include "host/database/AcDbObjectId.h"
#include "host/editor/AdsDefs.h"
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGePlane.h"
#include "picking/CSourceCurveMap.h"

class CDivData {
public:
    // Finds or makes the temporary block, becomes the current run context,
    // clears the abort flag, takes the pick-first selection and unlocks the
    // locked layers for the duration of the command.
    CDivData();
    // Erases the temporary block and locks the recorded layers again.
    ~CDivData();
    CDivData(const CDivData&) = delete;
    CDivData& operator=(const CDivData&) = delete;

    // Deletes every curve of MainMap; returns 100.
    int ClearMainMap();

    // The regions the user can pick: closed single elements first, then the
    // traced faces.
    LoopList m_Regions;
    // The outermost outlines, shown as solid previews while picking.
    LoopList m_Outlines;
    // Transient entities of the cursor highlight; never in the drawing.
    std::list<std::unique_ptr<AcDbEntity>> m_HighlightEntities;
    // The threads of the computation and the selection steps, kept here by
    // the progress dialog's controller while they write this context; it
    // joins each before the next begins, so neither refers to a thread once
    // the dialog has ended, cancelled or not.
    boost::thread m_ComputeThread;
    boost::thread m_SelectThread;
    CSourceCurveMap MainMap;
    ads_name m_SelectionSet = {0, 0};
    ads_name m_PickFirstSet = {0, 0};
    double m_HighlightWidth = 0.0;
    double m_AppliedWidth = 0.0;
    AcArray<int> m_Viewports;
    // The solid fills of the outline previews; never in the drawing.
    std::list<std::unique_ptr<AcDbEntity>> m_PreviewEntities;
    CToleranceSetup m_Tolerance;
    // The proximity groups of MainElementList.
    ElementGroupList m_ElementSets;
    AcDbObjectId m_OwnerBlockId;
    AcDbObjectId m_TargetLayerId;
    AcGePlane m_WorkPlane;
    ElementList MainElementList;
    // Elements that are closed curves by themselves.
    ElementList m_ClosedElements;
    std::deque<AcDbObjectId> m_LockedLayers;
    // What the region search of the last run left out, and why.
    CRegionReport m_Report;

    // The lists the region search works in.
    CRegionLists RegionLists() { return {MainElementList, m_ElementSets, m_ClosedElements, m_Regions, m_Outlines}; }
};

// The context being run, or null between commands.
extern CDivData* g_currentRunContext;

// The names of the classes that are always exploded, in the order each run
// context appends them.
extern const wchar_t* const kExplodeClassNames[7];

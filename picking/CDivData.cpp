#include "picking/CDivData.h"

#include "core/KrvException.h"
#include "host/editor/acedSSGet.h"
#include "picking/EntityCollection.h"
#include "picking/Layers.h"
#include "picking/TempBlock.h"

CDivData* g_currentRunContext = nullptr;

const wchar_t* const kExplodeClassNames[7] = {L"AeccDbLotLine",  L"AeccDbFeatureLine", L"AeccDbAlignment",
                                              L"AeccDbSurfaceTin", L"AcmPartList",      L"AmgStdPart",
                                              L"AcDbZombieEntity"};

namespace {

void FreeSelectionSet(ads_name name)
{
    if (name[0] != 0 || name[1] != 0)
        acedSSFree(name);
    name[0] = 0;
    name[1] = 0;
}

}

CDivData::CDivData()
{
    CreateTempBlock(kTempBlockName);
    g_currentRunContext = this;
    RequestAbort(false);
    if (acedSSGet(L"_I", nullptr, nullptr, nullptr, m_PickFirstSet) != RTNORM) {
        m_PickFirstSet[0] = 0;
        m_PickFirstSet[1] = 0;
    }
    for (const wchar_t* name : kExplodeClassNames)
        g_explodeClassNames.emplace_back(name);
    // Entities of the run are copied and erased in the temporary block
    // whatever layer they are on, so no layer may stay locked meanwhile.
    SaveLayerLocks(m_LockedLayers);
    RestoreLayerLocks(m_LockedLayers, false);
}

CDivData::~CDivData()
{
    // Loops made from single elements refer to them: they go first.
    m_Regions.clear();
    m_Outlines.clear();
    EraseTempBlock(true);
    g_tempBlockId.setNull();
    MainElementList.clear();
    m_ClosedElements.clear();
    RestoreLayerLocks(m_LockedLayers, true);
    m_LockedLayers.clear();
    ClearMainMap();
    m_ElementSets.clear();
    m_HighlightEntities.clear();
    m_PreviewEntities.clear();
    // A prompt that was cancelled, or a step that never ran, leaves its set
    // with the host.
    FreeSelectionSet(m_SelectionSet);
    FreeSelectionSet(m_PickFirstSet);
    if (g_currentRunContext == this)
        g_currentRunContext = nullptr;
    // The controller has joined both by now.  A handle that still refers to
    // a thread is let go, never waited for: this runs on the user-interface
    // thread, which a wait could hang.
    if (m_ComputeThread.joinable())
        m_ComputeThread.detach();
    if (m_SelectThread.joinable())
        m_SelectThread.detach();
}

int CDivData::ClearMainMap()
{
    MainMap.Clear();
    return kKrvDone;
}

#pragma once
// The faces of a benchmark drawing as the boundary run finds them once the
// curves lie on the XY plane: tolerances, elements, clean-up and hull stage
// per element group, both tracing passes, islands and net areas.  The
// curves are host entities, made afresh for every run outside the time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/RegionDrawings.h"
#include "bench/engine/RegionFigures.h"
#include "core/Warnings.h"

class AcDbDatabase;
class CDivData;

class CEngineRegions {
public:
    // A fresh drawing as the working database, as a command would find it,
    // and the warnings recorded rather than shown.
    CEngineRegions();
    ~CEngineRegions();
    CEngineRegions(const CEngineRegions&) = delete;
    CEngineRegions& operator=(const CEngineRegions&) = delete;

    // Times the engine and the sum of the regions' net areas (the figure the
    // user reads); making the entities and the run context and freeing
    // them stays out of the time.  `inspect`, when given, sees the run
    // context with its regions before it goes.
    CRegionFigures Run(const CRegionDrawing& drawing, const std::function<void(CDivData&)>& inspect = {});
    // The gap the last run closed: how near curves may come and be joined.
    double LastMainFuzz() const { return m_LastMainFuzz; }

private:
    std::unique_ptr<AcDbDatabase> m_Database;
    std::vector<std::wstring> m_Warnings;
    WarningPresenter m_PreviousPresenter;
    double m_LastMainFuzz = 0.0;
};

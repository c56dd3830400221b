/*
 * Runs the boundary engine over a benchmark drawing and reports region count, net area, time and
 * memory growth. The constructor installs a working database and a presenter that collects
 * warnings, and both stay in force until the destructor. Run turns the drawing into entities,
 * times the engine together with the area sum, then adds the collected warnings to the note.
 */
#include "bench/engine/CEngineRegions.h"

#include <chrono>
#include <set>

#include "bench/engine/PeakMemory.h"
#include "core/KrvException.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbLine.h"
#include "picking/BoundaryRun.h"
#include "picking/CDivData.h"

namespace {

// One character out per character in: anything outside printable ASCII becomes a question mark, so
// "5 m²" gives "5 m?".
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    return narrow;
}

}

CEngineRegions::CEngineRegions() : m_Database(std::make_unique<AcDbDatabase>(true))
{
    acdbSetWorkingDatabase(m_Database.get());
    m_PreviousPresenter = SetWarningPresenter(
        [this](const std::wstring&, const std::wstring& text) { m_Warnings.push_back(text); });
}

CEngineRegions::~CEngineRegions()
{
    // Both globals are let go here, before the members they refer to are destroyed.
    SetWarningPresenter(m_PreviousPresenter);
    acdbSetWorkingDatabase(nullptr);
}

CRegionFigures CEngineRegions::Run(const CRegionDrawing& drawing, const std::function<void(CDivData&)>& inspect)
{
    std::vector<std::unique_ptr<AcDbEntity>> owned;
    owned.reserve(drawing.CurveCount());
    CurveList curves;
    for (const CBenchSegment& s : drawing.m_Segments) {
        owned.push_back(std::make_unique<AcDbLine>(AcGePoint3d(s.x1, s.y1, 0.0), AcGePoint3d(s.x2, s.y2, 0.0)));
        // The engine gets bare pointers; owned keeps the entities alive until Run returns.
        curves.push_back(owned.back().get());
    }
    for (const CBenchCircle& c : drawing.m_Circles) {
        owned.push_back(std::make_unique<AcDbCircle>(AcGePoint3d(c.cx, c.cy, 0.0), AcGeVector3d::kZAxis, c.r));
        curves.push_back(owned.back().get());
    }
    m_Warnings.clear();
    auto context = std::make_unique<CDivData>();

    CRegionFigures figures;
    CPeakMemory memory;
    memory.Start();
    const auto start = std::chrono::steady_clock::now();
    try {
        RunEngineOnXY(*context, curves);
    } catch (const krv_exception&) {
        // After an abort, the regions already in the context are still summed and counted.
        figures.m_Note = "engine: aborted";
    }
    for (CKrvClosedLoop& region : context->m_Regions) {
        // A region with zero or negative area adds nothing to the sum but still counts in
        // m_Regions.
        const double area = region.GetArea();
        if (area > 0.0)
            figures.m_Area += area;
    }
    figures.m_Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.m_PeakBytes = memory.Growth();
    figures.m_Regions = static_cast<long>(context->m_Regions.size());
    m_LastMainFuzz = g_fuzz.m_MainFuzz;

    if (inspect)
        inspect(*context);
    context.reset();
    if (!m_Warnings.empty()) {
        const std::set<std::wstring> distinct(m_Warnings.begin(), m_Warnings.end());
        std::string note = "engine: " + std::to_string(m_Warnings.size()) + " warnings (";
        // The count includes repeats, the texts do not: warnings b, a, b give "3 warnings (a, b)".
        for (const std::wstring& text : distinct)
            note += (text == *distinct.begin() ? "" : ", ") + Narrow(text);
        figures.m_Note += (figures.m_Note.empty() ? "" : "; ") + note + ")";
    }
    return figures;
}

#include "engine/loops/FindRegions.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/elements/ElementCleanup.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/HullStage.h"
#include "engine/loops/RegionTracing.h"
#include "host/geometry/AcGeCircArc2d.h"

namespace {

void DebugTrace(const std::string& text)
{
    if (g_debugTrace)
        WriteDebugText(text);
}

void ReleaseSources(ElementList& elements)
{
    for (auto& element : elements)
        element->ClearSource();
}

void DestroyElements(const CRegionLists& lists)
{
    lists.m_Regions.clear();
    lists.m_Outlines.clear();
    lists.m_ElementSets.clear();
    DestroyElementList(lists.m_Elements);
    DestroyElementList(lists.m_ClosedElements);
}

// Each proximity group on its own: the clean-up steps, the closed elements
// set apart (a closed element repeating another of its group goes), the
// hull stage; then all groups back into the element list.
void PrepareElementSets(const CRegionLists& lists, CRegionReport& report)
{
    try {
        GroupBoxList boxes;
        ProcessEndPointTree(lists.m_Elements, lists.m_ElementSets, boxes);
        DebugTrace("\n--- MainElementList Len: " + std::to_string(lists.m_Elements.size()) + " ");
        for (const ElementGroup& set : lists.m_ElementSets)
            DebugTrace("\n--- ElementSet Len: " + std::to_string(set.size()) + " ");
        ElementList collected;
        for (ElementGroup& set : lists.m_ElementSets) {
            ElementList working;
            for (ElementPos position : set)
                working.splice(working.end(), lists.m_Elements, position);
            set.clear();
            DebugTrace("\nSize O-1: " + std::to_string(working.size()) + " ");
            SimplifyElementList(working);
            ElementList closed;
            SeparateClosedElements(working, closed);
            const std::size_t separated = closed.size();
            RemoveDuplicateClosedElements(closed);
            report.m_DuplicateClosed += separated - closed.size();
            RunHullStage(working);
            lists.m_ClosedElements.splice(lists.m_ClosedElements.end(), closed);
            collected.splice(collected.end(), working);
        }
        lists.m_ElementSets.clear();
        lists.m_Elements.splice(lists.m_Elements.end(), collected);
    } catch (const krv_exception&) {
        DestroyElements(lists);
        throw;
    }
}

// Closed arcs become circles, circles enter the graph as two half arcs, and
// every other closed element is a region by itself.
void SettleClosedElements(const CRegionLists& lists)
{
    ElementList& elements = lists.m_Elements;
    for (auto it = elements.begin(); it != elements.end();) {
        CKrvElement& element = **it;
        if (element.m_Kind == kKindArc && element.IsClosed()) {
            PromoteClosedArc(element);
            auto next = std::next(it);
            lists.m_ClosedElements.splice(lists.m_ClosedElements.end(), elements, it);
            it = next;
        } else {
            ++it;
        }
    }
    for (auto& element : lists.m_ClosedElements) {
        if (element->m_Kind == kKindArc && element->IsClosed())
            PromoteClosedArc(*element);
    }
    ElementList circles;
    MoveElementsOfKind(lists.m_ClosedElements, kKindCircle, circles);
    for (const auto& circle : circles)
        SplitFullCircle(*circle, elements);
    DestroyElementList(circles);
    lists.m_Regions.clear();
    for (auto& element : lists.m_ClosedElements)
        lists.m_Regions.emplace_back(element.get());
    ReleaseSources(elements);
    ReleaseSources(lists.m_ClosedElements);
}

// The outline pass on a copy of the graph, the outermost of the regions
// and outlines kept, then the face pass on the graph itself.
void TraceGraph(const CRegionLists& lists, CRegionReport& report)
{
    try {
        CBoundaryNodeGraph graph;
        BuildNodeGraph(lists.m_Elements, graph);
        // An open element whose two ends met within the tolerance is no edge
        // of the graph but a region of its own, like a closed one.
        for (CKrvElement* element : graph.SelfClosedElements())
            lists.m_Regions.emplace_back(element);
        lists.m_Outlines.clear();
        {
            // The copy goes once the outlines are traced.
            CBoundaryNodeGraph copy(graph);
            TraceOutlinePass(copy, lists.m_Outlines, report.m_ShortPaths);
        }
        SelectOuterOutlines(lists.m_Regions, lists.m_Outlines);
        TraceRegionPass(graph, lists.m_Regions, report.m_ShortPaths);
    } catch (const krv_exception&) {
        lists.m_Regions.clear();
        throw;
    }
}

}

void PromoteClosedArc(CKrvElement& element)
{
    if (element.m_Kind != kKindArc)
        return;
    const auto* arc = dynamic_cast<const AcGeCircArc2d*>(element.m_Curve.get());
    if (arc == nullptr)
        return;
    element.m_Curve = std::make_unique<AcGeCircArc2d>(arc->center(), arc->radius());
    element.m_Kind = kKindCircle;
    element.m_SampleTree.clear();
    element.m_SampleEntries.clear();
    element.m_Samples.clear();
}

CRegionReport FindRegions(const CRegionLists& lists, const CToleranceSetup& tolerances,
                          const CRegionOptions& options)
{
    CRegionReport report;
    report.m_ToleranceFailed = tolerances.Status() == kKrvFailed;
    PrepareElementSets(lists, report);
    SettleClosedElements(lists);
    TraceGraph(lists, report);
    if (lists.m_Regions.empty()) {
        report.m_NoClosedArea = true;
        ShowNoClosedAreaWarning();
        return report;
    }
    try {
        FinishRegions(lists.m_Regions, options.m_IslandDetection, report.m_SmallLoops, report.m_IslandsDropped);
    } catch (const krv_exception&) {
        // Regions whose islands were only partly found measure wrong.
        lists.m_Regions.clear();
        throw;
    }
    // Every region traced was below the smallest area kept (a flat
    // ellipse, a sliver): the search found nothing and says so.
    if (lists.m_Regions.empty()) {
        report.m_NoClosedArea = true;
        ShowNoClosedAreaWarning();
    }
    return report;
}

CFoundRegions FindRegions(ElementList elements, const CToleranceSetup& tolerances, const CRegionOptions& options)
{
    CFoundRegions found;
    found.m_Elements = std::move(elements);
    found.m_Report = FindRegions(found.Lists(), tolerances, options);
    return found;
}

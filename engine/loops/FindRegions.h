#pragma once
// The one way from engine elements to regions: the proximity groups, the
// clean-up steps and the hull stage per group, the closed elements set
// apart, both tracing passes, the small loops and the islands.  The
// boundary run, the tools, the benchmark and the tests all come here.
#include <cstddef>

#include "engine/elements/CKrvElement.h"
#include "engine/elements/ElementDiscretisation.h"
#include "engine/loops/CKrvClosedLoop.h"

class CToleranceSetup;

// The lists a search works in; a boundary run passes its run context's own.
// The regions and outlines refer to the elements, so the element lists must
// outlive them.
struct CRegionLists {
    // In: the elements of the curves.  Out: the elements the graph was
    // built from (circles as their two half arcs).
    ElementList& m_Elements;
    // Emptied again before the search returns.
    ElementGroupList& m_ElementSets;
    // Out: the elements that are closed curves by themselves.
    ElementList& m_ClosedElements;
    // Out: the closed single elements first, then the traced faces.
    LoopList& m_Regions;
    // Out: the outermost outlines.
    LoopList& m_Outlines;
};

struct CRegionOptions {
    // Off: the islands are dropped and every region counts whole.
    bool m_IslandDetection = true;
};

// What the search left out on the way, and why.
struct CRegionReport {
    // The tolerances fell back to their fixed values (whoever set them up
    // from the curves has shown "Critical FUZZ error.").
    bool m_ToleranceFailed = false;
    // Closed elements that repeated another of their group.
    std::size_t m_DuplicateClosed = 0;
    // Walks of the two passes that gave no loop (the graph was left in a
    // state the walk cannot use).
    std::size_t m_ShortPaths = 0;
    // Loops under the smallest area a region may have.
    std::size_t m_SmallLoops = 0;
    // Regions inside others, dropped with island detection off.
    std::size_t m_IslandsDropped = 0;
    // No region was left ("Closed area was not found!" was shown).
    bool m_NoClosedArea = false;
};

// The tolerances must have been set up for these elements (`tolerances`
// is the record of it).  A cancel ends the search by krv_exception 755 with
// the regions emptied (in the per-group stage the elements are destroyed
// too).
CRegionReport FindRegions(const CRegionLists& lists, const CToleranceSetup& tolerances,
                          const CRegionOptions& options);

// The search with lists of its own, for callers that keep no run context.
// The lists are std::lists, so moving the whole keeps every element where
// the loops expect it.
struct CFoundRegions {
    CRegionLists Lists() { return {m_Elements, m_ElementSets, m_ClosedElements, m_Regions, m_Outlines}; }

    ElementList m_Elements;
    ElementGroupList m_ElementSets;
    ElementList m_ClosedElements;
    LoopList m_Regions;
    LoopList m_Outlines;
    CRegionReport m_Report;
};

CFoundRegions FindRegions(ElementList elements, const CToleranceSetup& tolerances, const CRegionOptions& options);

// A closed circular arc becomes the full circle it draws.
void PromoteClosedArc(CKrvElement& element);

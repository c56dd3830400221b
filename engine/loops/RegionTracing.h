#pragma once
// The two walks of a boundary run over the node graph and the passes over
// what they find: the outer outlines of every component, traced on a copy
// of the graph, then the faces, traced on the graph itself until it is used
// up, and finally the islands of the faces.  Each walk polls the abort flag
// and ends by krv_exception 755.
#include <cstddef>

#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/CKrvClosedLoop.h"

// Outlines of the graph's components, counter-clockwise; the graph is the
// caller's copy and ends empty.  Components inside an outline found earlier
// are dropped without a walk.
int TraceOutlinePass(CBoundaryNodeGraph& graph, LoopList& outlines);
// The same, adding to shortPaths the walks that gave no loop.
int TraceOutlinePass(CBoundaryNodeGraph& graph, LoopList& outlines, std::size_t& shortPaths);

// Keeps in outlines only the outermost of the regions and outlines together.
// The regions stay as they are; the loops of outlines are replaced by copies.
// Nothing happens while regions is empty.
int SelectOuterOutlines(const LoopList& regions, LoopList& outlines);

// Faces of the graph, appended to regions; the graph ends empty.
int TraceRegionPass(CBoundaryNodeGraph& graph, LoopList& regions);
int TraceRegionPass(CBoundaryNodeGraph& graph, LoopList& regions, std::size_t& shortPaths);

// The small loops go, the islands are found; with island detection on every
// region builds its island boundaries, with it off the islands are dropped
// and every region counts whole.  700 when no region is left.
int FinishRegions(LoopList& regions, bool islandDetection);
// The same, adding to the counts the loops under the floor and the islands
// dropped with island detection off.
int FinishRegions(LoopList& regions, bool islandDetection, std::size_t& smallLoops, std::size_t& islandsDropped);

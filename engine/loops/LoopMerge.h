#pragma once
// The merge of selected regions.  Regions that share boundary elements are
// grouped; in each group the shared elements are dropped, which leaves the
// boundary of the union, and the union is traced again as faces.  The holes
// of the merged regions are carried along and come back as islands of the
// union, so that they stay holes of it.
//
// The merge reads the selected loops and never changes them.  The new loops
// refer only to new elements, copies that keep the numbers of the elements
// they copy: a merged region still shares its elements with the regions
// around it, and can be merged again.  The new elements go to the caller's
// element store, which must live as long as the new loops.
//
// An abort, at whatever depth, leaves everything the caller gave as it was:
// nothing reaches the store or the result list and the selection is not
// reduced, so a cancelled merge leaves no reference to anything it made.
#include <deque>
#include <vector>

#include "engine/elements/CKrvElement.h"
#include "engine/loops/CKrvClosedLoop.h"

// The selected loops, in the caller's order.
using LoopSelection = std::deque<LoopRef>;
// One list of new elements per group of loops that share elements; each
// list owns its elements.
using MergeGroups = std::deque<ElementList>;

// Removes every element whose number occurs more than once, all its copies
// included, and leaves the rest in number order.  The elements themselves
// are not touched.
int DropSharedElements(std::vector<CKrvElement*>& elements);

// Appends one group per set of selected loops connected by shared elements.
// When a group was formed the selection is reduced, in order, to the loops
// that are in one; otherwise it stays as it is.  A loop shares nothing with
// itself: the line it walks along both sides, or a second mention of it in
// the selection, never makes a lone loop a group.
int GroupLoopsForMerge(LoopSelection& selection, MergeGroups& groups);

// Merges the groups of the selection and appends the new loops to results
// and their elements to store.  The small ones go, the islands are found,
// and island detection works as in a boundary run: on, the new loops build
// their island boundaries and the holes stay in results as islands of the
// union; off, the holes go and the union counts whole.  A face of a group
// that lies in no selected loop (a hole that touches the union at a node)
// is kept only as an island.  When no group formed nothing changes; else the
// selection holds only the loops that were merged.  Throws krv_exception
// 755 on abort.
int MergeLoopGroups(LoopSelection& selection, ElementList& store, LoopList& results, bool islandDetection);

// MergeLoopGroups as its worker runs it, under the engine's guard: a cancel
// ends it quietly, any other failure with one warning, and either way the
// caller's lists are as they were.  100 on success, else 700.
int RunMergeStep(LoopSelection& selection, ElementList& store, LoopList& results, bool islandDetection);

// The results that stand as regions of their own, in list order: all but
// the islands, which are there only as the holes of the others.
std::deque<LoopRef> MergedRegions(LoopList& results);

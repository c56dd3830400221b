#pragma once
#include "engine/elements/CKrvElement.h"

// Arcs of one circle that overlap each other, each by more than
// m_ElementalFuzz along it, become the one arc they cover between them, as
// overlapping lines of one line do: k arcs over one stretch would give the
// split k squared pieces and pairs; arcs all round a circle that overlap
// somewhere become the circle.  Arcs that only touch end to end and
// pieces that stand for another curve stay as they are.  Returns how many
// arcs went.
int MergeOverlappingArcs(ElementList& list);

#pragma once
#include "engine/elements/CKrvElement.h"

// Arcs of one circle, or elliptical arcs of one ellipse, that overlap each
// other, each by more than m_ElementalFuzz along it, become the one arc
// they cover between them, as overlapping lines of one line do: k arcs
// over one stretch would give the split k squared pieces and pairs; arcs
// all round that overlap somewhere become the circle or ellipse.  Arcs that only touch end to end and
// pieces that stand for another curve stay as they are.  Returns how many
// arcs went.
int MergeOverlappingArcs(ElementList& list);

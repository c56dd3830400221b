#pragma once
// Split at T-junctions and intersections: every element is cut where
// another crosses it, where an end point or point element lies on it within
// m_MainFuzz, and where a closed element comes that close to it, so that
// afterwards elements meet only at their end points.
#include <deque>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "engine/elements/CKrvElement.h"

class AcDbCurve;

// A crossing point and the elements meeting there.  An emptied record was
// merged into another one.
struct CIntersectionRecord {
    AcGePoint2d m_Point;
    std::set<CKrvElement*, ElementNumberLess> m_Elements;
    bool m_Emptied = false;
};

int SplitAtIntersections(ElementList& list);
int MergeNearPoints(std::vector<CIntersectionRecord>& records);
int SplitAtRecordedParams(CKrvElement& element, ElementList& pieces);
void MergeCloseParams(std::list<double>& params, double tolerance);
int SplitCurveAtParams(const AcGeCurve2d& curve, const std::list<double>& params,
                       std::deque<std::unique_ptr<AcGeCurve2d>>& pieces);
int SplitHostCurveAtParams(const AcDbCurve& curve, const std::list<double>& params,
                           std::list<std::unique_ptr<AcDbCurve>>& pieces);

#pragma once

// What the benchmarks that build their drawings straight from engine
// elements share: the tolerances of a drawing a few hundred units across,
// with warnings kept off the screen, and lines as elements.
#include <memory>
#include <string>

#include "core/Globals.h"
#include "core/Warnings.h"
#include "engine/elements/CKrvElement.h"
#include "engine/elements/FuzzValues.h"
#include "host/geometry/AcGeLineSeg2d.h"

inline void SetBenchTolerances()
{
    g_fuzz.m_MainFuzz = 0.01;
    g_fuzz.m_SubFuzz = 0.001;
    g_fuzz.m_ElementalFuzz = 1e-5;
    g_fuzz.m_AbsoluteFuzz = 0.01;
    g_fuzz.m_DivCurveLength = 0.05;
    g_fuzz.m_DivPolygonLength = 0.06;
    g_gridMargin = 0.1;
    g_engineTol.setEqualPoint(g_fuzz.m_ElementalFuzz);
    g_engineTol.setEqualVector(g_fuzz.m_ElementalFuzz);
    g_exactTol.setEqualPoint(1e-8);
    g_exactTol.setEqualVector(1e-8);
    SetWarningPresenter([](const std::wstring&, const std::wstring&) {});
}

inline void AddLine(ElementList& list, double x1, double y1, double x2, double y2)
{
    list.push_back(
        CKrvElement::FromCurve2d(std::make_unique<AcGeLineSeg2d>(AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)), kKindLine));
}

#include "picking/ElementConversion.h"

#include <cstddef>
#include <vector>

#include "core/CSettingsData.h"
#include "core/KrvException.h"
#include "engine/elements/CurveConversion.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/RepeatedSplines.h"
#include "host/database/AcDbSpline.h"

namespace {

// Spline samples closer than this to the chord between their neighbours
// carry no shape the tolerance could tell apart.
constexpr double kSplineThinning = 0.7;

bool KeepsSplinesWhole()
{
    // Without settings the answer is false, so splines are sampled.
    return g_settings != nullptr && g_settings->m_SplineMode == 1;
}

}

int ConvertCurvesToElements(const CurveList& curves, ElementList& elements)
{
    const bool wholeSplines = KeepsSplinesWhole();
    std::vector<const AcDbSpline*> splines;
    for (const AcDbEntity* curve : curves)
        if (curve != nullptr && curve->isA() == AcDbSpline::desc())
            splines.push_back(static_cast<const AcDbSpline*>(curve));
    const std::vector<bool> repeated = FindRepeatedSplines(splines);
    std::size_t spline = 0;
    for (const AcDbEntity* curve : curves) {
        if (curve == nullptr)
            continue;
        if (curve->isA() == AcDbSpline::desc() && repeated[spline++])
            continue;
        if (curve->isA() == AcDbSpline::desc() && !wholeSplines) {
            PointChain chain;
            CSampledCurve sampled;
            SampleHostCurve(curve, chain, &sampled);
            ThinPointChain(chain, kSplineThinning * g_fuzz.m_MainFuzz);
            PointChainToElements(chain, elements, &sampled);
            continue;
        }
        elements.push_back(CKrvElement::FromEntity(curve));
    }
    return kKrvDone;
}

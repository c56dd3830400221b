#include "picking/ElementConversion.h"

#include "core/CSettingsData.h"
#include "core/KrvException.h"
#include "engine/elements/CurveConversion.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbSpline.h"

namespace {

// Spline samples closer than this to the chord between their neighbours
// carry no shape the tolerance could tell apart.
constexpr double kSplineThinning = 0.7;

bool KeepsSplinesWhole()
{
    return g_settings != nullptr && g_settings->m_SplineMode == 1;
}

}

int ConvertCurvesToElements(const CurveList& curves, ElementList& elements)
{
    const bool wholeSplines = KeepsSplinesWhole();
    for (const AcDbEntity* curve : curves) {
        if (curve == nullptr)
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

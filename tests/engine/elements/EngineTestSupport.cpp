/*
 * Brings the engine's shared tolerances, abort request, poll hook and warning presenter to a known
 * state around a test, and turns elements into short texts that can be compared. Warnings go from
 * the presenter into one static record, from which the tests read them. Elements pass through
 * Describe, which rounds their coordinates, to DescribeAll, which sorts the texts.
 */
#include "tests/engine/elements/EngineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Globals.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/FuzzValues.h"

namespace {

std::vector<std::wstring>& Recorded()
{
    // One record serves the whole process, so SetUp has to empty it between tests.
    static std::vector<std::wstring> recorded;
    return recorded;
}

double Round(double value)
{
    const double r = std::round(value * 1e6) / 1e6;
    // Turns -0.0 into 0.0, as a value of -1e-9 would otherwise print as -0.
    return r == 0.0 ? 0.0 : r;
}

}  // namespace

void SetTolerances(double mainFuzz, double divCurveLength)
{
    g_fuzz.m_MainFuzz = mainFuzz;
    g_fuzz.m_SubFuzz = mainFuzz / 10.0;
    // A main value of 0.01 gives sub 0.001 and elemental 1e-5. A main value of 5e-5 gives sub
    // 5e-6, which is below 1e-5, and so elemental 5e-7.
    g_fuzz.m_ElementalFuzz = g_fuzz.m_SubFuzz < 1e-5 ? g_fuzz.m_SubFuzz * 0.1 : 1e-5;
    g_fuzz.m_AbsoluteFuzz = mainFuzz;
    g_fuzz.m_DivCurveLength = divCurveLength;
    g_fuzz.m_DivPolygonLength = 6.0 * mainFuzz;
    g_gridMargin = 2.0 * divCurveLength;
    g_engineTol.setEqualPoint(g_fuzz.m_ElementalFuzz);
    g_engineTol.setEqualVector(g_fuzz.m_ElementalFuzz);
    g_exactTol.setEqualPoint(1e-8);
    g_exactTol.setEqualVector(1e-8);
}

void EngineTest::SetUp()
{
    SetTolerances(0.01, 0.05);
    RequestAbort(false);
    SetAbortPollHook(nullptr);
    Recorded().clear();
    // Clears tallies left by an earlier test. A summary may still go through that test's presenter
    // into the record, hence the second clearing.
    CEngineWarnings::Summarise();
    Recorded().clear();
    SetWarningPresenter([](const std::wstring&, const std::wstring& text) { Recorded().push_back(text); });
}

void EngineTest::TearDown()
{
    RequestAbort(false);
    SetAbortPollHook(nullptr);
    CEngineWarnings::Summarise();
}

const std::vector<std::wstring>& EngineTest::Warnings()
{
    return Recorded();
}

int EngineTest::CountWarnings(const std::wstring& text)
{
    return static_cast<int>(std::count(Recorded().begin(), Recorded().end(), text));
}

std::unique_ptr<CKrvElement> MakeLine(double x1, double y1, double x2, double y2)
{
    return CKrvElement::FromCurve2d(std::make_unique<AcGeLineSeg2d>(AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)),
                                    kKindLine);
}

std::unique_ptr<CKrvElement> MakeArc(double cx, double cy, double r, double start, double end)
{
    return CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(AcGePoint2d(cx, cy), r, start, end), kKindArc);
}

std::unique_ptr<CKrvElement> MakeCircle(double cx, double cy, double r)
{
    return CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(AcGePoint2d(cx, cy), r), kKindCircle);
}

std::unique_ptr<CKrvElement> MakePoint(double x, double y)
{
    return CKrvElement::FromPoint(AcGePoint2d(x, y));
}

std::string Describe(const CKrvElement& element)
{
    std::ostringstream out;
    std::deque<AcGePoint2d> ends;
    element.EndPoints(ends);
    switch (element.m_Kind) {
    case kKindPoint:
        out << "point (" << Round(ends.front().x) << "," << Round(ends.front().y) << ")";
        break;
    case kKindCircle: {
        // The cast relies on a circle element holding an AcGeCircArc2d, as MakeCircle builds it.
        const auto* c = static_cast<const AcGeCircArc2d*>(element.m_Curve.get());
        out << "circle c(" << Round(c->center().x) << "," << Round(c->center().y) << ") r" << Round(c->radius());
        break;
    }
    default:
        out << (element.m_Kind == kKindLine ? "line " : element.m_Kind == kKindArc ? "arc " : "curve ");
        // Without exactly two end points the text is the kind alone.
        if (ends.size() == 2)
            out << "(" << Round(ends[0].x) << "," << Round(ends[0].y) << ")-(" << Round(ends[1].x) << ","
                << Round(ends[1].y) << ")";
        break;
    }
    return out.str();
}

std::vector<std::string> DescribeAll(const ElementList& list)
{
    std::vector<std::string> all;
    for (const auto& element : list)
        all.push_back(Describe(*element));
    // Makes comparisons independent of the list order. Which end of an element is its start still
    // counts.
    std::sort(all.begin(), all.end());
    return all;
}

/*
 * Converts a line and a spline into elements under each spline mode and checks whether the spline
 * stays one element or is broken into lines and arcs. The outcome depends on the global settings
 * and tolerances, so the fixture swaps in its own and puts the old ones back afterwards.
 */
#include "picking/ElementConversion.h"

#include <memory>

#include "core/CSettingsData.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbSpline.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

class ElementConversionTest : public PickingTest {
protected:
    void SetUp() override
    {
        PickingTest::SetUp();
        // Moving leaves g_settings empty, so a fresh object follows at once; the tests write
        // through that pointer.
        m_SavedSettings = std::move(g_settings);
        g_settings = std::make_unique<CSettingsData>();
        m_SavedFuzz = g_fuzz;
        g_fuzz.m_MainFuzz = 0.01;
        g_fuzz.m_SubFuzz = 0.001;
        g_fuzz.m_ElementalFuzz = 1e-5;
        g_fuzz.m_AbsoluteFuzz = 0.01;
        g_fuzz.m_DivCurveLength = 0.05;
        g_fuzz.m_DivPolygonLength = 0.06;
    }
    void TearDown() override
    {
        // Undone before the base class tears down, so that it finds the globals it set up with.
        g_fuzz = m_SavedFuzz;
        g_settings = std::move(m_SavedSettings);
        PickingTest::TearDown();
    }

    std::unique_ptr<CSettingsData> m_SavedSettings;
    CFuzzValues m_SavedFuzz;
};

// Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. Repeating the end knots three
// times makes the curve start at (0,0) and end at (2,0), with its top at (1,0.5).
std::unique_ptr<AcDbSpline> BentSpline()
{
    AcGePoint3dArray controls;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0)})
        controls.append(p);
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    return std::make_unique<AcDbSpline>(2, false, false, false, controls, knots, AcGeDoubleArray());
}

}

TEST_F(ElementConversionTest, SplineModeDecidesWhetherASplineStaysWhole)
{
    const std::unique_ptr<AcDbSpline> spline = BentSpline();
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
    for (int mode : {1, 0, 2}) {
        g_settings->m_SplineMode = mode;
        ElementList elements;
        EXPECT_EQ(ConvertCurvesToElements({&line, nullptr, spline.get()}, elements), 100);
        ASSERT_GE(elements.size(), 2u) << "mode " << mode;
        EXPECT_EQ(elements.front()->m_Kind, kKindLine) << "mode " << mode;
        if (mode == 1) {
            ASSERT_EQ(elements.size(), 2u);
            // Exactly two elements also shows that the null between the curves is skipped.
            EXPECT_EQ(elements.back()->m_Kind, kKindSpline);
            EXPECT_EQ(elements.back()->SourceEntity(), spline.get());
        } else {
            EXPECT_GT(elements.size(), 2u) << "mode " << mode << ": the spline is rebuilt from several pieces";
            for (auto it = std::next(elements.begin()); it != elements.end(); ++it)
                EXPECT_TRUE((*it)->m_Kind == kKindLine || (*it)->m_Kind == kKindArc) << "mode " << mode;
        }
    }
}

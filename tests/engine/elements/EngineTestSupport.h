#pragma once
// What the element tests share: tolerances set from one main value, a
// warning recorder in place of the warning box, and small element makers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/elements/CKrvElement.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeLineSeg2d.h"

// Sets every tolerance value as a custom run with this main tolerance and
// sampling step would, without curves.
void SetTolerances(double mainFuzz, double divCurveLength);

// Every test starts with tolerances 0.01 / 0.05, no abort, no poll hook and
// an empty warning record.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static const std::vector<std::wstring>& Warnings();
    static int CountWarnings(const std::wstring& text);
};

std::unique_ptr<CKrvElement> MakeLine(double x1, double y1, double x2, double y2);
std::unique_ptr<CKrvElement> MakeArc(double cx, double cy, double r, double start, double end);
std::unique_ptr<CKrvElement> MakeCircle(double cx, double cy, double r);
std::unique_ptr<CKrvElement> MakePoint(double x, double y);

// "(x1,y1)-(x2,y2)" for a line, "arc c(x,y) r" for an arc, rounded to 1e-6,
// for readable comparisons of element lists.
std::string Describe(const CKrvElement& element);
std::vector<std::string> DescribeAll(const ElementList& list);

constexpr double kPi = 3.14159265358979323846;

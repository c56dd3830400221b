/*
 * Draws model space and then the transient graphics onto a device context with GDI+. Paint fills
 * the background, builds one EntityPainter for the pass and hands it each entity with a Style,
 * which StyleOf settles from colour, transparency and selection. EntityPainter picks a drawing
 * method by the entity's class and turns drawing units into pixels through the ViewTransform, so
 * sampling follows the current zoom. GDI+ has to be started before Paint is called.
 */
#include "host/database/ModelSpace.h"
#include "host/program/DrawingPainter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gdiplus.h>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbBlockTableRecordIterator.h"
#include "host/database/AcDbCurve.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbText.h"
#include "host/display/AcGiTransientManager.h"
#include "host/editor/SelectionSets.h"
#include "host/editor/SystemVariables.h"

namespace host {

const COLORREF DrawingPainter::kBackground = RGB(33, 40, 48);

namespace {

// Longest chord of a sampled curve, in pixels.
constexpr double kChordPixels = 3.0;
// Keeps a deep zoom from raising the point count without end. Past 2048 x 3 = 6144 pixels the
// chords grow longer than kChordPixels.
constexpr int kMaxSamples = 2048;

struct Style {
    COLORREF color = RGB(255, 255, 255);
    BYTE alpha = 255;
    bool selected = false;
};

// Resolves a colour to RGB, following ByLayer to the entity's layer. The recursion goes one level
// deep at most, because a layer colour that is itself ByLayer or ByBlock is refused. ByBlock, or a
// layer that cannot be opened, ends at index 7, white.
COLORREF ColorOf(const AcCmColor& color, const AcDbEntity& entity)
{
    if (color.isByColor())
        return RGB(color.red(), color.green(), color.blue());
    if (color.isByACI())
        return DrawingPainter::IndexColor(color.colorIndex());
    if (color.isByLayer()) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, entity.layerId(), AcDb::kForRead) == Acad::eOk) {
            const AcCmColor layerColor = layer->color();
            layer->close();
            if (!layerColor.isByLayer() && !layerColor.isByBlock())
                return ColorOf(layerColor, entity);
        }
    }
    return DrawingPainter::IndexColor(7);
}

Style StyleOf(const AcDbEntity& entity, bool selected)
{
    Style style;
    style.color = ColorOf(entity.color(), entity);
    // Only an explicit alpha is taken over; a transparency by layer or by block leaves the entity
    // opaque.
    const AcCmTransparency transparency = entity.transparency();
    if (transparency.isByAlpha())
        style.alpha = transparency.alpha();
    style.selected = selected;
    return style;
}

// Draws one entity at a time into a Graphics it does not own. The graphics and the view are held
// by reference and must outlive the painter.
class EntityPainter
{
public:
    EntityPainter(Gdiplus::Graphics& graphics, const ViewTransform& view, bool fill)
        : m_graphics(graphics), m_view(view), m_fill(fill)
    {
    }

    void paint(const AcDbEntity& entity, const Style& style)
    {
        if (entity.visibility() != AcDb::kVisible)
            return;
        // The first cast that matches decides, and a class not named here draws nothing.
        // Single-line text passes 7, bottom left, as its attachment.
        if (const AcDbCurve* curve = AcDbCurve::cast(&entity))
            paintCurve(*curve, style);
        else if (const AcDbHatch* hatch = AcDbHatch::cast(&entity))
            paintHatch(*hatch, style);
        else if (const AcDbText* text = AcDbText::cast(&entity))
            paintText(text->textString(), text->position(), text->height(), text->rotation(), 7, style);
        else if (const AcDbMText* mtext = AcDbMText::cast(&entity))
            paintText(PlainText(mtext->contents()), mtext->location(), mtext->textHeight(), 0.0,
                      mtext->attachment(), style);
        else if (const AcDbTable* table = AcDbTable::cast(&entity))
            paintExploded(*table, style);
    }

private:
    // A table is drawn as what it explodes into, its grid lines and cell
    // texts, in the table's own style.
    void paintExploded(const AcDbEntity& entity, const Style& style)
    {
        // explode() hands over new entities that belong to the caller, so each is deleted by its
        // unique_ptr once painted. They go back through paint(), which sends lines to paintCurve
        // and texts to paintText.
        AcDbVoidPtrArray products;
        if (entity.explode(products) != Acad::eOk)
            return;
        for (int i = 0; i < products.length(); ++i) {
            std::unique_ptr<AcDbEntity> product(static_cast<AcDbEntity*>(products[i]));
            paint(*product, style);
        }
    }

    Gdiplus::PointF toScreen(const AcGePoint3d& point) const
    {
        double px = 0.0;
        double py = 0.0;
        m_view.toScreen(point.x, point.y, px, py);
        return Gdiplus::PointF(static_cast<Gdiplus::REAL>(px), static_cast<Gdiplus::REAL>(py));
    }

    // Screen points along a curve, evenly spaced in its parameter. The list is empty when the
    // parameter range cannot be read or is infinite, and paintCurve then draws nothing.
    std::vector<Gdiplus::PointF> sample(const AcDbCurve& curve) const
    {
        std::vector<Gdiplus::PointF> points;
        double start = 0.0;
        double end = 0.0;
        if (curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk ||
            !std::isfinite(start) || !std::isfinite(end))
            return points;
        // One chord is exact for a straight line, so a line skips the measuring.
        int count = 1;
        if (!AcDbLine::cast(&curve)) {
            // A coarse pass measures the curve on the screen; the fine
            // pass then keeps every chord short.
            double length = 0.0;
            AcGePoint3d previous;
            curve.getPointAtParam(start, previous);
            for (int i = 1; i <= 32; ++i) {
                AcGePoint3d point;
                curve.getPointAtParam(start + (end - start) * i / 32.0, point);
                length += previous.distanceTo(point);
                previous = point;
            }
            // pixelSize() is drawing units per pixel. A curve 600 pixels long gets 600 / 3 = 200
            // chords; one of 30 pixels still gets the minimum of 32.
            const double pixels = length / m_view.pixelSize();
            count = std::clamp(static_cast<int>(std::ceil(pixels / kChordPixels)), 32, kMaxSamples);
        }
        // Both ends are included, so count chords take count + 1 points. A point that cannot be
        // evaluated is left out and its neighbours are joined directly.
        for (int i = 0; i <= count; ++i) {
            AcGePoint3d point;
            if (curve.getPointAtParam(start + (end - start) * i / count, point) == Acad::eOk)
                points.push_back(toScreen(point));
        }
        return points;
    }

    void paintCurve(const AcDbCurve& curve, const Style& style)
    {
        const std::vector<Gdiplus::PointF> points = sample(curve);
        if (points.size() < 2)
            return;
        // A polyline's constant width is in drawing units, so it widens
        // with the zoom; every other curve is one pixel wide.
        double width = 0.0;
        const AcDbPolyline* polyline = AcDbPolyline::cast(&curve);
        // A selected curve is at least 2 pixels wide, any other at least 1. A polyline width of 5
        // units at 0.5 units per pixel gives 10 pixels.
        float pixels = style.selected ? 2.0f : 1.0f;
        if (polyline != nullptr && polyline->getConstantWidth(width) == Acad::eOk && width > 0.0)
            pixels = std::max(pixels, static_cast<float>(width / m_view.pixelSize()));
        Gdiplus::Pen pen(Gdiplus::Color(style.alpha, GetRValue(style.color), GetGValue(style.color),
                                        GetBValue(style.color)),
                         pixels);
        if (style.selected)
            pen.SetDashStyle(Gdiplus::DashStyleDash);
        m_graphics.DrawLines(&pen, points.data(), static_cast<INT>(points.size()));
    }

    // Multi-line text without its format codes: paragraphs become lines,
    // groups and codes up to their ';' are dropped.
    static std::wstring PlainText(const std::wstring& contents)
    {
        // For example {\fArial;One}\PTwo becomes One, a line break and Two: the braces go, the
        // font code goes with its ';', and \P turns into the break.
        std::wstring plain;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const wchar_t c = contents[i];
            if (c == L'{' || c == L'}')
                continue;
            if (c != L'\\' || i + 1 >= contents.size()) {
                plain += c;
                continue;
            }
            // The index now stands on the code letter, so a code not listed below, such as \L,
            // loses just its two characters. When a listed code has no ';' after it, find()
            // returns npos and std::min moves i to the last character, which drops the rest of the
            // text.
            const wchar_t code = contents[++i];
            if (code == L'P')
                plain += L'\n';
            else if (code == L'\\' || code == L'{' || code == L'}')
                plain += code;
            else if (code == L'p' || code == L'f' || code == L'F' || code == L'H' || code == L'C' || code == L'c' ||
                     code == L'T' || code == L'Q' || code == L'W' || code == L'A')
                i = std::min(contents.find(L';', i), contents.size() - 1);
        }
        return plain;
    }

    // Arial where the system has it; a system without it (Wine on a bare
    // Linux machine) draws in the first sans serif face it has rather than
    // not at all.
    static std::unique_ptr<Gdiplus::FontFamily> TextFamily()
    {
        for (const wchar_t* name : {L"Arial", L"Liberation Sans", L"DejaVu Sans", L"Tahoma"}) {
            auto family = std::make_unique<Gdiplus::FontFamily>(name);
            if (family->IsAvailable())
                return family;
        }
        return nullptr;
    }

    // Text in the view's scale, anchored as the attachment point (1 top
    // left .. 9 bottom right; 7 is a single-line text's base point).
    void paintText(const std::wstring& text, const AcGePoint3d& anchor, double height, double rotation,
                   int attachment, const Style& style)
    {
        // The height in pixels becomes the font size. The negated comparison also turns away NaN,
        // and the upper limit keeps a deep zoom from asking for a huge font.
        const double pixels = height / m_view.pixelSize();
        if (text.empty() || !(pixels >= 1.0) || pixels > 4096.0)
            return;
        const std::unique_ptr<Gdiplus::FontFamily> family = TextFamily();
        if (family == nullptr)
            return;
        Gdiplus::Font font(family.get(), static_cast<Gdiplus::REAL>(pixels), Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel);
        Gdiplus::StringFormat format;
        // Splits the 1 to 9 grid into column and row: 6 gives 5 % 3 = 2 and 5 / 3 = 1, the right
        // edge at middle height.
        const int column = (attachment - 1) % 3;
        const int row = (attachment - 1) / 3;
        format.SetAlignment(column == 0 ? Gdiplus::StringAlignmentNear
                                        : column == 1 ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentFar);
        format.SetLineAlignment(row == 0 ? Gdiplus::StringAlignmentNear
                                         : row == 1 ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentFar);
        Gdiplus::SolidBrush brush(Gdiplus::Color(style.alpha, GetRValue(style.color), GetGValue(style.color),
                                                 GetBValue(style.color)));
        const Gdiplus::PointF at = toScreen(anchor);
        // The Graphics is shared, so without the save and restore every entity painted later would
        // be shifted and turned as well.
        const Gdiplus::GraphicsState saved = m_graphics.Save();
        m_graphics.TranslateTransform(at.X, at.Y);
        // GDI+ prepends each transform, so the text is turned about its own origin and then moved
        // to the anchor. GDI+ angles are degrees, clockwise on a screen whose y runs down, while
        // the rotation here is in radians and counter-clockwise; hence the factor and the minus
        // sign.
        m_graphics.RotateTransform(static_cast<Gdiplus::REAL>(-rotation * 180.0 / 3.14159265358979323846));
        m_graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, Gdiplus::PointF(0, 0), &format,
                              &brush);
        m_graphics.Restore(saved);
    }

    // A loop of (point, bulge) vertices as screen points; each bulged span
    // is sampled along its arc.
    std::vector<Gdiplus::PointF> loopPoints(const AcDbHatch& hatch, const AcGePoint2dArray& vertices,
                                            const AcGeDoubleArray& bulges) const
    {
        std::vector<Gdiplus::PointF> points;
        const AcGeVector3d normal = hatch.normal();
        const bool flipped = normal.z < 0.0;
        const int count = vertices.length();
        for (int i = 0; i < count; ++i) {
            const AcGePoint2d& a = vertices[i];
            // The modulo joins the last vertex to the first, so the closing span can be an arc
            // too.
            const AcGePoint2d& b = vertices[(i + 1) % count];
            const double bulge = i < bulges.length() ? bulges[i] : 0.0;
            points.push_back(toScreen(Ocs(a.x, a.y, flipped)));
            // A straight span needs only its start point, already in the list. Going on would
            // divide by sin(0) for the radius.
            if (std::fabs(bulge) < 1e-12)
                continue;
            // The arc from a to b with tan(sweep / 4) = bulge.
            const double sweep = 4.0 * std::atan(bulge);
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            if (chord <= 0.0)
                continue;
            const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
            const double mx = (a.x + b.x) / 2.0;
            const double my = (a.y + b.y) / 2.0;
            // Signed distance from the chord's midpoint to the centre, to the left of a-to-b when
            // positive. Past a half circle the cosine turns negative and the centre changes sides.
            // From (0,0) to (2,0) with bulge 1 the sweep is pi, the radius 1 and the offset 0, so
            // the centre is (1,0) and the arc runs through (1,-1).
            const double offset = radius * std::cos(std::fabs(sweep) / 2.0) * (bulge > 0 ? 1.0 : -1.0);
            const double cx = mx - (b.y - a.y) / chord * offset;
            const double cy = my + (b.x - a.x) / chord * offset;
            const double start = std::atan2(a.y - cy, a.x - cx);
            const int steps = std::clamp(static_cast<int>(std::fabs(sweep) * radius / m_view.pixelSize() / kChordPixels),
                                         8, kMaxSamples);
            // Leaves out both ends: a is already in the list, and b is added by the next round or
            // is the polygon's first point.
            for (int k = 1; k < steps; ++k) {
                const double angle = start + sweep * k / steps;
                points.push_back(toScreen(Ocs(cx + radius * std::cos(angle), cy + radius * std::sin(angle), flipped)));
            }
        }
        return points;
    }

    // The hatch plane's coordinates for a normal of +Z or -Z (the only
    // ones the plan view shows as areas); -Z mirrors x.
    static AcGePoint3d Ocs(double x, double y, bool flipped) { return AcGePoint3d(flipped ? -x : x, y, 0.0); }

    // Loops are filled together with the alternate rule, so that an inner
    // loop makes a hole.  With the fill mode off only the loops are drawn.
    void paintHatch(const AcDbHatch& hatch, const Style& style)
    {
        Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
        for (int i = 0; i < hatch.numLoops(); ++i) {
            int type = 0;
            AcGePoint2dArray vertices;
            AcGeDoubleArray bulges;
            // Two vertices are enough for an area when their spans are bulged: a circle is two
            // half-circle arcs.
            if (hatch.getLoopAt(i, type, vertices, bulges) != Acad::eOk || vertices.length() < 2)
                continue;
            const std::vector<Gdiplus::PointF> points = loopPoints(hatch, vertices, bulges);
            path.AddPolygon(points.data(), static_cast<INT>(points.size()));
        }
        const Gdiplus::Color color(style.alpha, GetRValue(style.color), GetGValue(style.color), GetBValue(style.color));
        if (m_fill) {
            Gdiplus::SolidBrush brush(color);
            m_graphics.FillPath(&brush, &path);
        } else {
            Gdiplus::Pen pen(color, 1.0f);
            m_graphics.DrawPath(&pen, &path);
        }
    }

    Gdiplus::Graphics& m_graphics;
    const ViewTransform& m_view;
    bool m_fill;
};

void PaintModelSpace(EntityPainter& painter, AcDbDatabase* database)
{
    // Fetched once per pass, then searched linearly for each entity, so the cost grows with
    // entities times selected ids.
    const std::vector<AcDbObjectId> selected = SelectionSets::instance().highlighted();
    ForEachModelSpaceEntity(database, [&](const AcDbEntity& entity) {
        const bool isSelected = std::find(selected.begin(), selected.end(), entity.objectId()) != selected.end();
        painter.paint(entity, StyleOf(entity, isSelected));
    });
}

void PaintTransients(EntityPainter& painter)
{
    const int viewport = SystemVariables::instance().getInt(L"CVPORT", 2);
    // Painted after model space so that they lie on top, and never marked as selected.
    for (const AcGiTransientManager::Entry& entry : acgiGetTransientManager()->entries(viewport))
        painter.paint(*entry.entity, StyleOf(*entry.entity, false));
}

}

// Maps a colour index to RGB in three bands: a fixed table up to 9, computed hues from 10 to 249
// and greys from 250 to 255. An index outside 0 to 255 gives white, so callers need no range
// check.
COLORREF DrawingPainter::IndexColor(int index)
{
    static const COLORREF kFirst[10] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),
                                        RGB(0, 255, 255), RGB(0, 0, 255),   RGB(255, 0, 255), RGB(255, 255, 255),
                                        RGB(128, 128, 128), RGB(192, 192, 192)};
    if (index >= 0 && index <= 9)
        return kFirst[index];
    if (index >= 250 && index <= 255) {
        // The greys rise in steps of 40, from 51 at index 250 to 251 at index 255.
        const int gray = 51 + (index - 250) * 40;
        return RGB(gray, gray, gray);
    }
    if (index < 10 || index > 249)
        return kFirst[7];
    // 10..249: 24 hues of 15 degrees, each in five brightnesses, full and
    // half saturated.
    const double hue = ((index / 10) - 1) * 15.0;
    // The last digit sets the shade: each pair lowers the brightness by 0.2, and an odd digit
    // halves the saturation. Index 13 has hue 0, value 0.8 and saturation 0.5, which comes to RGB
    // 204,102,102.
    const int shade = index % 10;
    const double value = 1.0 - (shade / 2) * 0.2;
    const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
    const double c = value * saturation;
    const double h = hue / 60.0;
    // x is the share of the second strongest channel, and the 60 degree sector of the hue decides
    // which channels get c and x. Index 30 has hue 30, so h and x are both 0.5 and the result is
    // RGB 255,128,0.
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1) { r = c; g = x; }
    else if (h < 2) { r = x; g = c; }
    else if (h < 3) { g = c; b = x; }
    else if (h < 4) { g = x; b = c; }
    else if (h < 5) { r = x; b = c; }
    else { r = c; b = x; }
    // Added to all three channels, m lifts the strongest one to value. The 0.5 rounds to the
    // nearest integer, since the cast truncates.
    const double m = value - c;
    return RGB(static_cast<int>((r + m) * 255 + 0.5), static_cast<int>((g + m) * 255 + 0.5),
               static_cast<int>((b + m) * 255 + 0.5));
}

void DrawingPainter::Paint(HDC dc, int width, int height, const ViewTransform& view, AcDbDatabase* database)
{
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::SolidBrush background(Gdiplus::Color(255, GetRValue(kBackground), GetGValue(kBackground),
                                                  GetBValue(kBackground)));
    graphics.FillRectangle(&background, 0, 0, width, height);
    // With no database there is no fill setting to ask, and hatches among the transients are
    // filled.
    EntityPainter painter(graphics, view, database == nullptr || database->fillmode());
    PaintModelSpace(painter, database);
    PaintTransients(painter);
}

}

// The regions of generated drawings, found by the engine and by two peers in
// the same process on the same input: GEOS (noding and polygonising, circles
// as chords) and CGAL (an exact arrangement, circles as exact arcs).  Per
// case the region count, the total net area, the median time and the peak
// memory of each side, our time over the faster peer's, and whether the
// figures agree (or why they may not).
//
// Usage: RegionsBench [--large] [--runs N] [--family NAME] [--size N]
//   --large (or ZONIMAX_BENCH_LARGE=1) adds the 10^6 cases;
//   --runs N times every case N times instead of 5 / 3 / 1 by size (a side
//   stops repeating early once its runs have taken 60 s; the sides take
//   turns);
//   --family NAME runs only that family (grid, crossing, random, islands,
//   circles) or only the region lookup (lookup);
//   --size N times the family's drawing of that size only (for profiling
//   between the fixed sizes);
//   --side NAME runs only that side (ours, GEOS, CGAL) for a profile; the
//   others print as zero.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/engine/ArrangementFaces.h"
#include "bench/engine/CCgalRegions.h"
#include "bench/engine/CEngineRegions.h"
#include "bench/engine/CGeosRegions.h"
#include "bench/engine/RegionDrawings.h"
#include "bench/engine/RegionFigures.h"
#include "bench/engine/RegionLookup.h"

namespace {

struct CBenchOptions {
    bool m_Large = false;
    int m_Runs = 0;
    std::string m_Family;
    long m_Size = 0;
    // Only this side is timed (ours, GEOS, CGAL), for profiling one side.
    std::string m_Side;
};

struct CBenchCase {
    std::string m_Family;
    std::function<CRegionDrawing()> m_Make;
    long m_Size;
    bool m_Large;
};

struct CCaseResult {
    std::string m_Family;
    long m_Size = 0;
    CRegionFigures m_Ours;
    CRegionFigures m_Geos;
    CRegionFigures m_Cgal;
    // The faces of a random drawing by Euler's formula; -1 for the drawn
    // families, whose faces are known by construction.
    long m_EulerFaces = -1;
    // Where the engine's gap closing may join curves that do not meet.
    long m_NearMisses = -1;
};

constexpr std::uint32_t kSeed = 20240611;

// The fixed sizes of every family, or only the given size of each.
std::vector<CBenchCase> AllCases(long onlySize)
{
    auto sizes = [onlySize](std::initializer_list<long> fixed) {
        return onlySize > 0 ? std::vector<long>{onlySize} : std::vector<long>(fixed);
    };
    std::vector<CBenchCase> cases;
    for (long n : sizes({10000L, 100000L, 1000000L}))
        cases.push_back({"grid", [n] { return MakeCellGrid(n); }, n, n >= 1000000});
    for (long k : sizes({10000L, 100000L, 1000000L}))
        cases.push_back({"crossing", [k] { return MakeCrossingLines(k); }, k, k >= 1000000});
    for (long n : sizes({10000L, 100000L, 1000000L}))
        cases.push_back({"random", [n] { return MakeRandomSegments(n, kSeed); }, n, n >= 1000000});
    for (long n : sizes({1000L, 10000L, 100000L}))
        cases.push_back({"islands", [n] { return MakeIslands(n); }, n, n >= 100000});
    for (long n : sizes({1000L, 10000L, 100000L}))
        cases.push_back({"circles", [n] { return MakeRandomCircles(n, kSeed); }, n, n >= 100000});
    if (onlySize > 0) {
        for (CBenchCase& benchCase : cases)
            benchCase.m_Large = false;
    }
    return cases;
}

int RunsFor(const CRegionDrawing& drawing, const CBenchOptions& options)
{
    if (options.m_Runs > 0)
        return options.m_Runs;
    const std::size_t curves = drawing.CurveCount();
    return curves <= 20000 ? 5 : curves <= 200000 ? 3 : 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Every run must find the same figures; the time is the median of the runs.
// The two sides take turns, so that a change in the machine's load between
// runs falls on both.  A side stops repeating once its runs have taken
// kRepeatBudget, so that a slow case costs one or two runs rather than
// minutes.
constexpr double kRepeatBudget = 60.0;

class CSideTimes {
public:
    template <class Side>
    void Run(Side&& side)
    {
        CRegionFigures run = side();
        if (!m_Seconds.empty() && (run.m_Regions != m_Figures.m_Regions || run.m_Area != m_Figures.m_Area))
            run.m_Note += (run.m_Note.empty() ? "" : "; ") + std::string("figures changed between runs");
        m_Seconds.push_back(run.m_Seconds);
        m_Spent += run.m_Seconds;
        m_PeakBytes = std::max(m_PeakBytes, run.m_PeakBytes);
        m_Figures = run;
    }

    bool Done(int runs) const { return static_cast<int>(m_Seconds.size()) >= runs || m_Spent >= kRepeatBudget; }

    CRegionFigures Result() const
    {
        CRegionFigures figures = m_Figures;
        figures.m_Seconds = Median(m_Seconds);
        figures.m_PeakBytes = m_PeakBytes;
        return figures;
    }

private:
    std::vector<double> m_Seconds;
    double m_Spent = 0.0;
    std::size_t m_PeakBytes = 0;
    CRegionFigures m_Figures;
};

using BenchSide = std::function<CRegionFigures()>;

// Each side once in turn until every side is done; one result per side.
std::vector<CRegionFigures> TimeSides(const std::vector<BenchSide>& sides, int runs)
{
    std::vector<CSideTimes> times(sides.size());
    for (bool pending = true; pending;) {
        pending = false;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            if (times[i].Done(runs))
                continue;
            times[i].Run(sides[i]);
            pending = pending || !times[i].Done(runs);
        }
    }
    std::vector<CRegionFigures> results;
    for (const CSideTimes& side : times)
        results.push_back(side.Result());
    return results;
}

bool AreasAgree(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * std::max({std::fabs(a), std::fabs(b), 1.0});
}

std::string SignedCount(long value)
{
    return (value > 0 ? "+" : "") + std::to_string(value);
}

// What sets one side's figures apart from the exact arrangement's, if
// anything does: the region count and the total area.
void CompareWithCgal(const char* name, const CRegionFigures& side, const CRegionFigures& cgal, double tolerance,
                     std::vector<std::string>& faults)
{
    if (side.m_Regions != cgal.m_Regions)
        faults.push_back(std::string(name) + " regions " + SignedCount(side.m_Regions - cgal.m_Regions) + " vs CGAL");
    if (!AreasAgree(side.m_Area, cgal.m_Area, tolerance)) {
        char text[80];
        std::snprintf(text, sizeof text, "%s area %+.2e rel. vs CGAL", name,
                      (side.m_Area - cgal.m_Area) / std::max(std::fabs(cgal.m_Area), 1.0));
        faults.push_back(text);
    }
}

std::string Agreement(const CRegionDrawing& drawing, const CCaseResult& result)
{
    const CRegionFigures& ours = result.m_Ours;
    const CRegionFigures& geos = result.m_Geos;
    const CRegionFigures& cgal = result.m_Cgal;
    std::vector<std::string> faults;
    // The exact arrangement joins nothing and measures arcs as arcs; GEOS
    // draws them as chords, so its areas may fall short by the chords'
    // allowance.
    CompareWithCgal("ours", ours, cgal, 1e-9, faults);
    CompareWithCgal("GEOS", geos, cgal, drawing.m_AreaTolerance, faults);
    if (drawing.m_ExpectedRegions >= 0) {
        const std::pair<const char*, const CRegionFigures*> sides[] = {
            {"ours", &ours}, {"GEOS", &geos}, {"CGAL", &cgal}};
        for (const auto& side : sides) {
            if (side.second->m_Regions != drawing.m_ExpectedRegions ||
                !AreasAgree(side.second->m_Area, drawing.m_ExpectedArea, drawing.m_AreaTolerance))
                faults.push_back(std::string(side.first) + " not the " + std::to_string(drawing.m_ExpectedRegions) +
                                 " faces drawn");
        }
    }
    std::string euler;
    // Euler's count holds every face, the tiny ones too; those under the
    // floor are the ones the exact arrangement measured there, which the
    // engine and GEOS drop as well.
    if (result.m_EulerFaces >= 0) {
        const long small = std::max(0L, cgal.m_Dropped);
        const long reference = result.m_EulerFaces - small;
        euler = "Euler " + std::to_string(result.m_EulerFaces) + " faces, " + std::to_string(small) +
                " under 1e-5: ours " + SignedCount(ours.m_Regions - reference) + ", GEOS " +
                SignedCount(geos.m_Regions - reference) + ", CGAL " + SignedCount(cgal.m_Regions - reference) +
                "; " + std::to_string(result.m_NearMisses) + " near misses within m_MainFuzz";
    }
    std::string text;
    for (const std::string& fault : faults)
        text += (text.empty() ? "" : ", ") + fault;
    if (!euler.empty())
        text += (text.empty() ? "" : "; ") + euler;
    if (faults.empty())
        return text.empty() ? "agree" : "agree (" + text + ")";
    return "differ: " + (drawing.m_DifferenceCause.empty() ? std::string("unexpected") : drawing.m_DifferenceCause) +
           " (" + text + ")";
}

double Megabytes(std::size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

void PrintHeader()
{
    std::printf("%-8s %7s | %7s %13s %8s %6s | %7s %13s %8s %6s | %7s %13s %8s %6s | %6s | %s\n", "family", "n",
                "regions", "area", "ours s", "MB", "regions", "area", "GEOS s", "MB", "regions", "area", "CGAL s", "MB",
                "ours/P", "figures");
    std::printf("%s\n", std::string(160, '-').c_str());
}

void PrintRow(const CCaseResult& result, const std::string& agreement)
{
    const CRegionFigures& ours = result.m_Ours;
    const CRegionFigures& geos = result.m_Geos;
    const CRegionFigures& cgal = result.m_Cgal;
    const double fasterPeer = std::min(geos.m_Seconds, cgal.m_Seconds);
    std::printf("%-8s %7ld | %7ld %13.5f %8.4f %6.1f | %7ld %13.5f %8.4f %6.1f | "
                "%7ld %13.5f %8.4f %6.1f | %6.2f | %s\n",
                result.m_Family.c_str(), result.m_Size, ours.m_Regions, ours.m_Area, ours.m_Seconds,
                Megabytes(ours.m_PeakBytes), geos.m_Regions, geos.m_Area, geos.m_Seconds, Megabytes(geos.m_PeakBytes),
                cgal.m_Regions, cgal.m_Area, cgal.m_Seconds, Megabytes(cgal.m_PeakBytes), ours.m_Seconds / fasterPeer,
                agreement.c_str());
    for (const std::string* note : {&ours.m_Note, &geos.m_Note, &cgal.m_Note}) {
        if (!note->empty())
            std::printf("%-8s %7s   note: %s\n", "", "", note->c_str());
    }
    std::fflush(stdout);
}

// How each doubling of work compares with n log n: 1.0 grows like n log n,
// 2.0 at a tenfold step of n would be far worse.
void PrintGrowth(const std::vector<CCaseResult>& results)
{
    if (results.size() < 2)
        return;
    std::map<std::string, std::vector<const CCaseResult*>> families;
    std::vector<std::string> order;
    for (const CCaseResult& result : results) {
        if (families[result.m_Family].empty())
            order.push_back(result.m_Family);
        families[result.m_Family].push_back(&result);
    }
    std::printf("\ngrowth of the time from one size to the next, over the growth of n log n (1.00 = n log n):\n");
    for (const std::string& family : order) {
        const auto& cases = families[family];
        for (std::size_t i = 1; i < cases.size(); ++i) {
            const double n1 = double(cases[i - 1]->m_Size);
            const double n2 = double(cases[i]->m_Size);
            const double nlogn = (n2 * std::log(n2)) / (n1 * std::log(n1));
            const auto growth = [&](CRegionFigures CCaseResult::*side) {
                return ((*cases[i]).*side).m_Seconds / ((*cases[i - 1]).*side).m_Seconds / nlogn;
            };
            std::printf("  %-9s %8ld -> %8ld: ours %5.2f, GEOS %5.2f, CGAL %5.2f\n", family.c_str(),
                        cases[i - 1]->m_Size, cases[i]->m_Size, growth(&CCaseResult::m_Ours),
                        growth(&CCaseResult::m_Geos), growth(&CCaseResult::m_Cgal));
        }
    }
}

constexpr long kLookupRegions = 100000;

void PrintLookup(const CLookupFigures& lookup)
{
    std::printf("\nregion lookup under a point (the pick mode's index), %ld regions of a grid of unit cells:\n"
                "  packing the index %.4f s; %.3f us per point (median of batches, %ld points); %s\n",
                lookup.m_Regions, lookup.m_BuildSeconds, lookup.m_LookupSeconds * 1e6, lookup.m_Points,
                lookup.m_Wrong == 0 ? "every answer the cell under the point"
                                    : (std::to_string(lookup.m_Wrong) + " answers not the cell under the point").c_str());
}

CBenchOptions ReadOptions(int argc, char** argv)
{
    CBenchOptions options;
    const char* large = std::getenv("ZONIMAX_BENCH_LARGE");
    options.m_Large = large != nullptr && std::strcmp(large, "0") != 0 && *large != '\0';
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--large") {
            options.m_Large = true;
        } else if (arg == "--runs" && i + 1 < argc) {
            options.m_Runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--family" && i + 1 < argc) {
            options.m_Family = argv[++i];
        } else if (arg == "--side" && i + 1 < argc) {
            options.m_Side = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            options.m_Size = std::max(1L, std::atol(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--large] [--runs N] [--family NAME] [--size N] [--side NAME]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

int RunBench(const CBenchOptions& options)
{
    std::printf("Regions: the engine after the XY plane against GEOS (GEOSNode + GEOSPolygonize) and CGAL "
                "(Arrangement_2, exact constructions; circles as exact circular arcs).\n"
                "n: segments (grid, random), intersections (crossing), islands (islands), circles (circles); "
                "times are medians in seconds;\nMB: growth of the resident set during a run (the largest of the "
                "runs); ours/P: our time over the faster peer's.\n"
                "random: %.0f x %.0f square, segment length 3 x side / sqrt(n); circles: GEOS draws each circle "
                "with %d chords.\n",
                kRandomSide, kRandomSide, kCircleChords);
    if (!options.m_Large)
        std::printf("The 10^6 cases are left out; --large or ZONIMAX_BENCH_LARGE=1 adds them.\n");
    std::printf("\n");
    PrintHeader();

    CEngineRegions engine;
    CGeosRegions geos;
    CCgalRegions cgal;
    std::vector<CCaseResult> results;
    for (const CBenchCase& benchCase : AllCases(options.m_Size)) {
        if (benchCase.m_Large && !options.m_Large)
            continue;
        if (!options.m_Family.empty() && benchCase.m_Family != options.m_Family)
            continue;
        const CRegionDrawing drawing = benchCase.m_Make();
        const int runs = RunsFor(drawing, options);
        CCaseResult result;
        result.m_Family = drawing.m_Family;
        result.m_Size = drawing.m_Size;
        const std::string names[] = {"ours", "GEOS", "CGAL"};
        std::vector<BenchSide> all = {[&] { return engine.Run(drawing); }, [&] { return geos.Run(drawing); },
                                      [&] { return cgal.Run(drawing); }};
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!options.m_Side.empty() && options.m_Side != names[i])
                all[i] = [] { return CRegionFigures(); };
        }
        const std::vector<CRegionFigures> sides = TimeSides(all, runs);
        result.m_Ours = sides[0];
        result.m_Geos = sides[1];
        result.m_Cgal = sides[2];
        if (drawing.m_ExpectedRegions < 0) {
            result.m_EulerFaces = CountArrangementFaces(drawing);
            result.m_NearMisses = CountNearMisses(drawing, engine.LastMainFuzz());
        }
        PrintRow(result, Agreement(drawing, result));
        results.push_back(result);
    }
    PrintGrowth(results);
    if (options.m_Family.empty() || options.m_Family == "lookup")
        PrintLookup(TimeRegionLookup(engine, kLookupRegions));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return RunBench(ReadOptions(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "RegionsBench: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "RegionsBench: unknown failure\n");
    }
    return 1;
}

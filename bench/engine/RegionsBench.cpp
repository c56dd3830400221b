// The regions of generated drawings, found by the engine and by GEOS in the
// same process on the same input: per case the region count, the total net
// area and the median time of each side, our time over theirs, and whether
// the figures agree (or why they may not).  A peer built on arrangements
// with exact arcs would be the better judge of the circles, but none is
// installed here, so GEOS stands alone.
//
// Usage: RegionsBench [--large] [--runs N] [--family NAME] [--size N]
//   --large (or ZONIMAX_BENCH_LARGE=1) adds the 10^6 cases;
//   --runs N times every case N times instead of 5 / 3 / 1 by size (a side
//   stops repeating early once its runs have taken 60 s; the two sides
//   take turns);
//   --family NAME runs only that family (grid, crossing, random, islands,
//   circles) or only the region lookup (lookup);
//   --size N times the family's drawing of that size only (for profiling
//   between the fixed sizes).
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
#include <vector>

#include "bench/engine/ArrangementFaces.h"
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
    for (long n : sizes({10000L, 100000L}))
        cases.push_back({"random", [n] { return MakeRandomSegments(n, kSeed); }, n, false});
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
        m_Figures = run;
    }

    bool Done(int runs) const { return static_cast<int>(m_Seconds.size()) >= runs || m_Spent >= kRepeatBudget; }

    CRegionFigures Result() const
    {
        CRegionFigures figures = m_Figures;
        figures.m_Seconds = Median(m_Seconds);
        return figures;
    }

private:
    std::vector<double> m_Seconds;
    double m_Spent = 0.0;
    CRegionFigures m_Figures;
};

template <class Ours, class Peer>
void TimeSides(Ours&& ours, Peer&& peer, int runs, CRegionFigures& oursResult, CRegionFigures& peerResult)
{
    CSideTimes oursTimes;
    CSideTimes peerTimes;
    while (!oursTimes.Done(runs) || !peerTimes.Done(runs)) {
        if (!oursTimes.Done(runs))
            oursTimes.Run(ours);
        if (!peerTimes.Done(runs))
            peerTimes.Run(peer);
    }
    oursResult = oursTimes.Result();
    peerResult = peerTimes.Result();
}

bool AreasAgree(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * std::max({std::fabs(a), std::fabs(b), 1.0});
}

std::string Agreement(const CRegionDrawing& drawing, const CCaseResult& result)
{
    const CRegionFigures& ours = result.m_Ours;
    const CRegionFigures& geos = result.m_Geos;
    std::string faults;
    auto add = [&faults](const std::string& fault) { faults += (faults.empty() ? "" : ", ") + fault; };
    auto signedCount = [](long value) { return (value > 0 ? "+" : "") + std::to_string(value); };
    if (ours.m_Regions != geos.m_Regions)
        add("regions " + signedCount(ours.m_Regions - geos.m_Regions) + " vs GEOS");
    if (!AreasAgree(ours.m_Area, geos.m_Area, drawing.m_AreaTolerance)) {
        char text[64];
        std::snprintf(text, sizeof text, "area %+.2e rel. vs GEOS",
                      (ours.m_Area - geos.m_Area) / std::max(std::fabs(geos.m_Area), 1.0));
        add(text);
    }
    if (drawing.m_ExpectedRegions >= 0) {
        if (ours.m_Regions != drawing.m_ExpectedRegions || !AreasAgree(ours.m_Area, drawing.m_ExpectedArea, 1e-9))
            add("ours not the " + std::to_string(drawing.m_ExpectedRegions) + " faces drawn");
        if (geos.m_Regions != drawing.m_ExpectedRegions ||
            !AreasAgree(geos.m_Area, drawing.m_ExpectedArea, drawing.m_AreaTolerance))
            add("GEOS not the " + std::to_string(drawing.m_ExpectedRegions) + " faces drawn");
    }
    // Euler's count holds every face, the tiny ones too; those under the
    // floor are the ones GEOS measured there, which the engine drops as well.
    if (result.m_EulerFaces >= 0) {
        const long small = std::max(0L, geos.m_Dropped);
        const long reference = result.m_EulerFaces - small;
        add("Euler " + std::to_string(result.m_EulerFaces) + " faces, " + std::to_string(small) +
            " under 1e-5: ours " + signedCount(ours.m_Regions - reference) + ", GEOS " +
            signedCount(geos.m_Regions - reference) + "; " + std::to_string(result.m_NearMisses) +
            " near misses within m_MainFuzz");
        if (ours.m_Regions == reference && geos.m_Regions == reference &&
            AreasAgree(ours.m_Area, geos.m_Area, drawing.m_AreaTolerance))
            return "agree (" + faults + ")";
    }
    if (faults.empty())
        return "agree";
    return "differ: " + (drawing.m_DifferenceCause.empty() ? std::string("unexpected") : drawing.m_DifferenceCause) +
           " (" + faults + ")";
}

void PrintHeader()
{
    std::printf("%-9s %8s | %8s %14s %9s | %8s %14s %9s | %7s | %s\n", "family", "n", "regions", "area", "ours s",
                "regions", "area", "GEOS s", "ours/G", "figures");
    std::printf("%s\n", std::string(120, '-').c_str());
}

void PrintRow(const CCaseResult& result, const std::string& agreement)
{
    const CRegionFigures& ours = result.m_Ours;
    const CRegionFigures& geos = result.m_Geos;
    std::printf("%-9s %8ld | %8ld %14.6f %9.4f | %8ld %14.6f %9.4f | %7.2f | %s\n", result.m_Family.c_str(),
                result.m_Size, ours.m_Regions, ours.m_Area, ours.m_Seconds, geos.m_Regions, geos.m_Area,
                geos.m_Seconds, ours.m_Seconds / geos.m_Seconds, agreement.c_str());
    for (const std::string* note : {&ours.m_Note, &geos.m_Note}) {
        if (!note->empty())
            std::printf("%-9s %8s   note: %s\n", "", "", note->c_str());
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
            std::printf("  %-9s %8ld -> %8ld: ours %5.2f, GEOS %5.2f\n", family.c_str(), cases[i - 1]->m_Size,
                        cases[i]->m_Size, cases[i]->m_Ours.m_Seconds / cases[i - 1]->m_Ours.m_Seconds / nlogn,
                        cases[i]->m_Geos.m_Seconds / cases[i - 1]->m_Geos.m_Seconds / nlogn);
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
        } else if (arg == "--size" && i + 1 < argc) {
            options.m_Size = std::max(1L, std::atol(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--large] [--runs N] [--family NAME] [--size N]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

int RunBench(const CBenchOptions& options)
{
    std::printf("Regions: the engine after the XY plane against GEOS (GEOSNode + GEOSPolygonize).\n"
                "CGAL is not available here (its package conflicts with the Boost the project uses): "
                "GEOS is the only peer.\n"
                "n: segments (grid, random), intersections (crossing), islands (islands), circles (circles); "
                "times are medians in seconds.\n"
                "random: %.0f x %.0f square, segment length 3 x side / sqrt(n); circles: GEOS draws each circle "
                "with %d chords.\n",
                kRandomSide, kRandomSide, kCircleChords);
    if (!options.m_Large)
        std::printf("The 10^6 cases are left out; --large or ZONIMAX_BENCH_LARGE=1 adds them.\n");
    std::printf("\n");
    PrintHeader();

    CEngineRegions engine;
    CGeosRegions geos;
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
        TimeSides([&] { return engine.Run(drawing); }, [&] { return geos.Run(drawing); }, runs, result.m_Ours,
                  result.m_Geos);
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

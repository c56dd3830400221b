// Hubs of lines crossing at one point: the members a line of a hub is
// still tried with hold every member whose pair with it is not left out,
// and for a clean star they are only a handful.
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/elements/CCrossingHubs.h"
#include "engine/elements/FuzzValues.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

class CCrossingHubsTest : public EngineTest {
};

// Lines through (or next to) one point, the first one the line whose
// crossings found the hub: each other line is drawn through its crossing
// with the first.
struct Pencil {
    AcGePoint2d hub;
    double founderAngle = 0.0;
    struct Member {
        double along;  // where it crosses the first line, from the hub
        double angle;
        double back;   // its ends, from that crossing, against and along its direction
        double ahead;
    };
    std::vector<Member> members;
};

struct Lines {
    std::vector<std::unique_ptr<CKrvElement>> owned;
    std::vector<const CKrvElement*> elements;
    void Add(const AcGePoint2d& through, double angle, double back, double ahead)
    {
        const AcGeVector2d u(std::cos(angle), std::sin(angle));
        const AcGePoint2d from = through - u * back;
        const AcGePoint2d to = through + u * ahead;
        owned.push_back(MakeLine(from.x, from.y, to.x, to.y));
        elements.push_back(owned.back().get());
    }
};

// The pencils' lines in one pass, each pencil noted through its first line.
struct Noted {
    Lines lines;
    std::vector<std::size_t> founders;
    std::unique_ptr<CCrossingHubs> hubs;
};

Noted Note(const std::vector<Pencil>& pencils)
{
    Noted noted;
    std::vector<std::vector<CLineCrossing>> crossings;
    for (const Pencil& pencil : pencils) {
        noted.founders.push_back(noted.lines.elements.size());
        noted.lines.Add(pencil.hub, pencil.founderAngle, 30.0, 30.0);
        const AcGeVector2d u(std::cos(pencil.founderAngle), std::sin(pencil.founderAngle));
        crossings.emplace_back();
        for (const Pencil::Member& member : pencil.members) {
            const AcGePoint2d through = pencil.hub + u * member.along;
            crossings.back().push_back(CLineCrossing{noted.lines.elements.size(), through});
            noted.lines.Add(through, member.angle, member.back, member.ahead);
        }
    }
    noted.hubs = std::make_unique<CCrossingHubs>(noted.lines.elements);
    for (std::size_t i = 0; i < pencils.size(); ++i)
        noted.hubs->Note(noted.founders[i], crossings[i]);
    return noted;
}

Pencil CleanStar(int n)
{
    Pencil pencil;
    pencil.hub = AcGePoint2d(0, 0);
    for (int k = 1; k < n; ++k)
        pencil.members.push_back({0.0, kPi * k / n, 20.0, 20.0});
    return pencil;
}

// Far from the origin, each line passing the hub a little off it (within
// the spread a hub takes), lengths at random.
Pencil OffsetStar(std::mt19937& random)
{
    std::uniform_real_distribution<double> offset(-4e-9, 4e-9);
    std::uniform_real_distribution<double> angle(0.0, kPi);
    std::uniform_real_distribution<double> length(1.0, 50.0);
    Pencil pencil;
    pencil.hub = AcGePoint2d(123456.7, -98765.4);
    pencil.founderAngle = 0.3;
    for (int k = 0; k < 150; ++k)
        pencil.members.push_back({offset(random), angle(random), length(random), length(random)});
    return pencil;
}

// Lines ending at the hub or near it, short ones, nearly parallel ones and
// ones whose end comes near another member away from the hub: the pairs
// that must still be tried.
Pencil RaggedStar(std::mt19937& random)
{
    const double ends[] = {0.0, 1e-3, 0.005, 0.02, 0.05, 0.3, 2.0, 20.0};
    std::uniform_int_distribution<int> end(0, 7);
    std::uniform_real_distribution<double> angle(0.0, kPi);
    std::uniform_real_distribution<double> offset(-4e-9, 4e-9);
    Pencil pencil;
    pencil.hub = AcGePoint2d(5.0, -3.0);
    pencil.founderAngle = 1.1;
    for (int k = 0; k < 60; ++k)
        pencil.members.push_back({offset(random), angle(random), ends[end(random)], ends[end(random)]});
    // Twins a little apart in direction, and an end 2 from the hub at
    // 0.004 / 2, 0.019 / 2 and 0.03 / 2 of a turn off a line (the end
    // clearance is 0.02).
    for (double apart : {0.0, 1e-12, 1e-9, 1e-6, 1e-4, 0.002, 0.0095, 0.015}) {
        const double a = angle(random);
        pencil.members.push_back({0.0, a, 20.0, 20.0});
        pencil.members.push_back({0.0, a + apart, 2.0, 20.0});
    }
    return pencil;
}

// Every member pair that MeetOnlyAtHub keeps is among the members tried.
void ExpectTriedHoldKept(const Noted& noted, const std::string& name, std::size_t& kept, std::size_t& tried)
{
    const CCrossingHubs& hubs = *noted.hubs;
    std::vector<std::size_t> members;
    for (std::size_t a = 0; a < noted.lines.elements.size(); ++a) {
        ASSERT_TRUE(hubs.InHub(a)) << name << ": line " << a;
        hubs.MembersToTry(a, members);
        tried += members.size();
        const std::set<std::size_t> found(members.begin(), members.end());
        for (std::size_t b : hubs.Members(hubs.HubOf(a))) {
            if (b == a || hubs.MeetOnlyAtHub(a, b))
                continue;
            ++kept;
            EXPECT_EQ(found.count(b), 1u) << name << ": the pair of lines " << a << " and " << b << " is not tried";
        }
    }
}

TEST_F(CCrossingHubsTest, TheMembersTriedHoldEveryPairTheHubKeeps)
{
    std::mt19937 random(7);
    struct Row {
        const char* name;
        std::vector<Pencil> pencils;
        // Member pairs MeetOnlyAtHub keeps: none for a clean star.
        std::size_t leastKept;
        std::size_t mostKept;
    };
    Row rows[] = {
        {"a clean star", {CleanStar(200)}, 0, 0},
        {"an offset star far from the origin", {OffsetStar(random)}, 0, 1000},
        {"a ragged star", {RaggedStar(random)}, 100, 10000},
        {"two stars", {RaggedStar(random), CleanStar(40)}, 100, 10000},
    };
    for (Row& row : rows) {
        const Noted noted = Note(row.pencils);
        ASSERT_EQ(noted.hubs->HubCount(), row.pencils.size()) << row.name;
        std::size_t kept = 0;
        std::size_t tried = 0;
        ExpectTriedHoldKept(noted, row.name, kept, tried);
        EXPECT_GE(kept, row.leastKept) << row.name;
        EXPECT_LE(kept, row.mostKept) << row.name;
    }
}

TEST_F(CCrossingHubsTest, AStarsLineTriesOnlyAFewMembersNextToItsDirection)
{
    std::mt19937 random(3);
    struct Row {
        const char* name;
        Pencil pencil;
        std::size_t most;
    };
    // Lines pi / 200 apart with ends 20 from the hub: the end clearance
    // over 20 turns by less than the next line.  The offset star's lines
    // pass up to 4e-9 off the hub, so its pairs within about 0.05 of a turn
    // could cross away from it.
    Row rows[] = {
        {"a clean star", CleanStar(200), 3},
        {"an offset star far from the origin", OffsetStar(random), 20},
    };
    for (Row& row : rows) {
        const Noted star = Note({row.pencil});
        std::vector<std::size_t> members;
        for (std::size_t a = 0; a < star.lines.elements.size(); ++a) {
            star.hubs->MembersToTry(a, members);
            EXPECT_LE(members.size(), row.most) << row.name << ", line " << a;
        }
    }
}

}  // namespace

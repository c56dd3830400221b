// The worker entry of the engine and the tally of repeated item warnings.
#include <new>
#include <stdexcept>

#include <boost/geometry/core/exception.hpp>

#include "core/KrvException.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/EngineRunGuard.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

class EngineRunGuardTest : public EngineTest {
};

TEST_F(EngineRunGuardTest, EveryExceptionEndsTheRunAsFailed)
{
    struct Row {
        const char* name;
        std::function<int()> step;
        int status;
        std::size_t warnings;
    };
    // Engine exceptions end the run quietly whatever their code, while the others add one warning.
    // The thrown 42 belongs to no exception class, so it takes a catch-all. Lambdas that do
    // nothing but throw need the written int, or they would return void and not fit the step type.
    const Row rows[] = {
        {"success", [] { return 100; }, 100, 0},
        {"abort", []() -> int { ThrowKrvException(kKrvAborted); }, 700, 0},
        {"other engine code", []() -> int { ThrowKrvException(12); }, 700, 0},
        {"allocation failure", []() -> int { throw std::bad_alloc(); }, 700, 1},
        {"geometry error", []() -> int { throw boost::geometry::exception(); }, 700, 1},
        {"bad cast", []() -> int { throw std::bad_cast(); }, 700, 1},
        {"anything else", []() -> int { throw 42; }, 700, 1},
    };
    for (const Row& row : rows) {
        // The record grows from row to row, so a row is judged by the increase.
        const std::size_t before = Warnings().size();
        EXPECT_EQ(row.status, RunEngineStep(row.step)) << row.name;
        EXPECT_EQ(row.warnings, Warnings().size() - before) << row.name;
    }
}

TEST_F(EngineRunGuardTest, RepeatedItemWarningsAreShownOnceAndSummarised)
{
    // The summary is made when RunEngineStep ends, so the warnings must be shown inside the step.
    RunEngineStep([] {
        for (int i = 0; i < 5; ++i)
            CEngineWarnings::Show(L"Error 33-456");
        CEngineWarnings::Show(L"Error 32-46");
        return 100;
    });
    // Two first showings and one summary. The text shown once gets no summary.
    ASSERT_EQ(3u, Warnings().size());
    EXPECT_EQ(L"Error 33-456", Warnings()[0]);
    EXPECT_EQ(L"Error 32-46", Warnings()[1]);
    // Of five calls the first is shown at once, which leaves 4 for the summary.
    EXPECT_EQ(L"Error 33-456 (4 more)\n", Warnings()[2]);
    // The count starts from zero again for the next run.
    EXPECT_EQ(0, CEngineWarnings::Count(L"Error 33-456"));
}

}  // namespace

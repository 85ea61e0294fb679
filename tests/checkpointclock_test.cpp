// --checkpoint-every: a duration or a generation count, and generations counted from the
// run's own count, so a resumed run checkpoints where an unbroken one does.
#include <gtest/gtest.h>

#include <string>

#include "tools/evolve/checkpointclock.h"

namespace {

TEST(CheckpointInterval, ReadsDurationsAndCounts)
{
    // A form fills one field and must leave the other at 0: a bare number counts generations, a
    // number with a unit gives seconds. So "1.5m" reads as 90 seconds.
    const struct {
        const char* text;
        int generations;
        double seconds;
    } good[] = {{"30s", 0, 30.0},    {"5m", 0, 300.0},   {"2h", 0, 7200.0},
                {"1.5m", 0, 90.0},   {"0.25s", 0, 0.25}, {"168h", 0, 604800.0},
                {"1000", 1000, 0.0}, {"1", 1, 0.0},      {"2147483647", 2147483647, 0.0}};
    for (const auto& c : good) {
        checkpointinterval interval;
        std::string why;
        ASSERT_TRUE(readcheckpointinterval(c.text, interval, why)) << c.text << ": " << why;
        EXPECT_EQ(interval.generations, c.generations) << c.text;
        EXPECT_EQ(interval.seconds, c.seconds) << c.text;
    }
    // 2147483648 is one more than the largest count taken above, and 169h is one hour more than
    // the longest duration. Units are lower case and follow the number directly.
    for (const char* bad :
         {"", "0", "-3", "2147483648", "0s", "-1m", "s", "5 s", "5S", "5ms", "1d", "inf s", "nans", "169h", "1e9s"}) {
        checkpointinterval interval;
        std::string why;
        EXPECT_FALSE(readcheckpointinterval(bad, interval, why)) << "'" << bad << "' taken";
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(CheckpointInterval, ShowsTheDefault)
{
    EXPECT_EQ(checkpointintervaltext(checkpointinterval{}), "1m");
    // 90 seconds is not a whole number of minutes, so it is shown in seconds, although "1.5m" is
    // read.
    EXPECT_EQ(checkpointintervaltext({0, 90.0}), "90s");
    EXPECT_EQ(checkpointintervaltext({500, 0.0}), "500 generations");
}

TEST(CheckpointClock, CountsGenerationsFromTheRunsCount)
{
    // A run saved at 45 and continued: due at 50, 60, ..., as the unbroken run was.
    checkpointclock clock = startcheckpointclock({10, 0.0});
    std::string due;
    for (int iterations = 46; iterations <= 100; ++iterations)
        if (checkpointdue(clock, iterations)) {
            due += std::to_string(iterations) + " ";
            markcheckpoint(clock, iterations);
        }
    EXPECT_EQ(due, "50 60 70 80 90 100 ");
    // This rests on the loop having marked 100; generation 101 has not been marked.
    EXPECT_FALSE(finalcheckpointdue(clock, 100)) << "the last generation was just written";
    EXPECT_TRUE(finalcheckpointdue(clock, 101));
}

TEST(CheckpointClock, AStretchOfTimeStartsAgainAtEachCheckpoint)
{
    checkpointclock clock = startcheckpointclock({0, 3600.0});
    EXPECT_FALSE(checkpointdue(clock, 1));
    // Moving the last checkpoint back two hours passes the one-hour interval without the test
    // having to wait.
    clock.last -= std::chrono::hours(2);
    EXPECT_TRUE(checkpointdue(clock, 2));
    markcheckpoint(clock, 2);
    // Marking has set the start of the stretch to now, so the two hours no longer count.
    EXPECT_FALSE(checkpointdue(clock, 3));
    EXPECT_FALSE(finalcheckpointdue(clock, 2));
}

}  // namespace

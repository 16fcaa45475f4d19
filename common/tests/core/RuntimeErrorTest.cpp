// The two traps of runtime errors: resume-next and the error block.
#include "core/RuntimeError.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

TEST(Traps, ResumeNextSkipsOnlyTheFailingStatement)
{
    std::vector<int> ran;
    resumeNext({
        [&] { ran.push_back(1); },
        [&] { throw Error::subscriptOutOfRange(); },
        [&] { ran.push_back(3); },
    });
    // The second statement throws before it records anything, so the 3 proves that the run went on
    // after it.
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(Traps, ErrorBlockGetsTheErrorAndTheRestOfTheBodyIsSkipped)
{
    int number = 0;
    bool rest = false;
    onErrorGoTo(
        [&] {
            const int list[2] = {1, 2};
            // Index 2 is one past the end of the two elements, so at throws error 9 and the
            // assignment below is not reached.
            at(list, 2);
            rest = true;
        },
        [&](const RuntimeError &error) { number = error.number(); });
    EXPECT_EQ(number, 9);
    EXPECT_FALSE(rest);
}

} // namespace

/*
 * Checks that SeedRandom and RandomValue give the same values as ClassicRand seeded alike, each in
 * 0..0x7FFF, and that two threads drawing at once share one sequence between them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include "ClassicRand.h"
#include "Random.h"

namespace {

TEST(RandomTest, FollowsTheClassicSequence)
{
    // The classic runtime's first values after srand(1).
    SeedRandom(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724})
        EXPECT_EQ(RandomValue(), expected);

    // The seeds include zero and the largest signed and unsigned 32-bit values, so a seed must
    // reach the generator at its full width.
    for (uint32_t seed : {0u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SeedRandom(seed);
        ClassicRand reference(seed);
        int mismatches = 0;
        for (int i = 0; i < 100000; ++i) {
            int value = RandomValue();
            // Mismatches are counted rather than asserted each time, so a wrong seed is reported
            // once instead of up to 100000 times.
            mismatches += value != reference.Next();
            ASSERT_TRUE(value >= 0 && value <= 0x7FFF) << value;
        }
        EXPECT_EQ(mismatches, 0) << "seed " << seed;
    }
}

TEST(RandomTest, TwoThreadsDrawingShareOneSequenceAndLoseNoValue)
{
    const int perThread = 500000;
    SeedRandom(2024);
    std::vector<int> first(perThread), second(perThread);
    std::atomic<int> ready{0};
    auto draw = [&ready](std::vector<int>* values) {
        // Both start drawing together, so their draws really overlap.
        ++ready;
        // Each thread spins until both have arrived.
        while (ready.load() < 2) {
        }
        for (int& value : *values)
            value = RandomValue();
    };
    std::thread a(draw, &first), b(draw, &second);
    a.join();
    b.join();

    // Between them the threads drew the sequence's first values, each once.
    std::vector<int> drawn(first);
    drawn.insert(drawn.end(), second.begin(), second.end());
    std::vector<int> expected;
    ClassicRand reference(2024);
    for (int i = 0; i < 2 * perThread; ++i)
        expected.push_back(reference.Next());
    // Sorting both removes the interleaving, which depends on scheduling; the lists are then equal
    // only if every value was drawn exactly once.
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(drawn == expected);
    // After 1000000 draws, the next draw must be the reference's next value.
    EXPECT_EQ(RandomValue(), reference.Next()) << "the sequence lost or repeated a step";
}

}  // namespace

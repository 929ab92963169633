#include "Random.h"
#include <atomic>
#include <cstdint>

namespace {
// The classic runtime starts from 1 when nobody seeds it.
std::atomic<uint32_t> RandomState{1};
}

void SeedRandom(unsigned int seed)
{
    RandomState.store(seed);
}

int RandomValue()
{
    uint32_t state = RandomState.load();
    uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!RandomState.compare_exchange_weak(state, next));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

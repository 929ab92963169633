// The classic runtime's rand, written out as the reference that the program's
// own generator must match value for value.
#pragma once
#include <cstdint>

class ClassicRand {
public:
    explicit ClassicRand(uint32_t seed) : state_(seed) {}
    int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    void Skip(int count)
    {
        for (int i = 0; i < count; ++i)
            Next();
    }

private:
    uint32_t state_;
};

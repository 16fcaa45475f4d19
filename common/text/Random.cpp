/*
 * Keeps one generator state for the whole program: seeding overwrites it and each draw advances
 * it. rnd() keeps the upper 24 of a draw's 32 bits, as many as a float holds exactly.
 */
#include "text/Random.h"

#include <chrono>
#include <cmath>

namespace forms {

namespace {

// PCG32 (permuted congruential generator, XSH RR variant).
struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

    // One step runs before the value is added and one after it, so the first draw already comes
    // from a mixed state.
    void seed(std::uint64_t value)
    {
        state = 0;
        next();
        state += value;
        next();
    }

    std::uint32_t next()
    {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + kIncrement;
        const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
        const auto rotation = std::uint32_t(old >> 59u);
        // The mask keeps the left shift in range: a rotation of 0 would otherwise shift a 32-bit
        // value by 32, which is undefined.
        return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
    }
};

Pcg32 &generator()
{
    static Pcg32 pcg;
    return pcg;
}

std::function<std::uint64_t()> &clock()
{
    // Empty until a replacement is set, and randomize() reads the real clock while it is empty.
    static std::function<std::uint64_t()> override;
    return override;
}

} // namespace

void randomize()
{
    const std::uint64_t now =
        clock() ? clock()()
                : std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    generator().seed(now);
}

float rnd() { return rndFromBits(generator().next() >> 8); }

double Int(double v) { return std::floor(v); }

void seedRandom(std::uint64_t seed) { generator().seed(seed); }

void setRandomClock(std::function<std::uint64_t()> replacement) { clock() = std::move(replacement); }

} // namespace forms

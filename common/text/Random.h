#pragma once

#include <cstdint>
#include <functional>

namespace forms {

// The runtime's random generator: one per program, on the UI thread.

// Reseeds the generator from the clock.
void randomize();

// The next value, in single precision: 0 <= r < 1. The largest value is 1 - 2^-24, so that
// Int(r * n) stays below n for every n up to 2^24 even when the product is taken in single
// precision.
float rnd();

// The largest whole number not above v.
double Int(double v);

// Seeds the generator directly (the same seed gives the same sequence).
void seedRandom(std::uint64_t seed);

// Replaces the clock that randomize() reads, so that tests get a known sequence after a reseed;
// an empty function goes back to the real clock.
void setRandomClock(std::function<std::uint64_t()> clock);

// The value that a given 24-bit draw yields; rnd() returns this of its next draw.
constexpr float rndFromBits(std::uint32_t bits24) { return float(bits24 & 0xFFFFFFu) * (1.0f / 16777216.0f); }

} // namespace forms

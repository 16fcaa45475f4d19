#pragma once

#include "forms/hosting/Application.h"
#include "text/Random.h"

#include <QString>
#include <cstdint>

namespace forms::testing {

// What form F shows when it is loaded with the random generator at one fixed place and the clock
// that a reseed reads at `now`; the form is unloaded again and the real clock put back. Two calls
// with different clock values differ only if the form reseeds from the clock before it draws.
template <class F, class Read>
QString shownWhenLoadedAtClock(std::uint64_t now, Read read)
{
    struct RealClockAfterwards {
        ~RealClockAfterwards() { forms::setRandomClock({}); }
    } realClockAfterwards;
    forms::seedRandom(42);
    forms::setRandomClock([now] { return now; });
    const QString shown = read(forms::instance<F>());
    forms::Application::resetForTesting();
    return shown;
}

} // namespace forms::testing

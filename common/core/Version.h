#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace forms {

// The suite's one version, as project() of the top CMakeLists.txt gives it: what --version says,
// what the package carries and what every version record holds.
QString versionText();                               // "1.0.0"
std::array<std::uint16_t, 4> versionNumbers();       // {1, 0, 0, 0}
QString versionRecordText();                         // "1.00": major, then the minor in two digits

} // namespace forms

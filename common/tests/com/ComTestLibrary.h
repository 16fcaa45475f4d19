#pragma once

#include "com/ControlLibrary.h"

#include <QWidget>

// The number of the library that the tests' control library module exports (tests/probe).
inline constexpr std::uint32_t kExportedTestLibrary = 8;

// A control library for the runtime's own tests: identifiers of its own, a plain widget as control.
inline com::ControlLibrary comTestLibrary(std::uint32_t number = 1)
{
    return {
        .name = QStringLiteral("TestControls"),
        .helpString = QStringLiteral("TestControls"),
        .typeLibrary = {0x7E570001, 0x0001, std::uint16_t(number), {1, 2, 3, 4, 5, 6, 7, 8}},
        .className = QStringLiteral("Control%1").arg(number),
        .classId = {0x7E570002, 0x0002, std::uint16_t(number), {1, 2, 3, 4, 5, 6, 7, 8}},
        .progId = QStringLiteral("TestControls.Control%1").arg(number),
        .defaultInterface = {0x7E570003, 0x0003, std::uint16_t(number), {1, 2, 3, 4, 5, 6, 7, 8}},
        .sourceInterface = {0x7E570004, 0x0004, std::uint16_t(number), {1, 2, 3, 4, 5, 6, 7, 8}},
        .miscStatus = 131473,
        .toolboxBitmap = 30000,
        .createControl = []() -> QWidget * { return new QWidget; },
    };
}

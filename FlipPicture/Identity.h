#pragma once

#include "com/ControlLibrary.h"

// FlipPicture's identity: its type library, its control class and their identifiers. The
// library's exports register it; the build makes the type library resource from it.
inline com::ControlLibrary flipPictureIdentity()
{
    return {
        .name = QStringLiteral("FlipPicture"),
        .helpString = QStringLiteral("FlipPicture"),
        .typeLibrary = {0xD16D2505, 0x82A6, 0x493D, {0x9B, 0x6D, 0xF9, 0x79, 0x8E, 0xAC, 0x9C, 0x9D}},
        .majorVersion = 1,
        .minorVersion = 0,
        .locale = 0,
        .className = QStringLiteral("UserControl1"),
        .classId = {0x298D85C8, 0x5090, 0x4C77, {0xA7, 0xD6, 0xAC, 0x61, 0xB8, 0x44, 0xBC, 0xAC}},
        .progId = QStringLiteral("FlipPicture.UserControl1"),
        .defaultInterface = {0x009394EA, 0x36BD, 0x45CA, {0xA8, 0x98, 0xE8, 0x06, 0x91, 0x39, 0x23, 0xB6}},
        .sourceInterface = {0xF48A290D, 0xFACC, 0x4566, {0xA7, 0x1E, 0x80, 0x14, 0x5D, 0x7C, 0xF3, 0x95}},
        // Recompose on resize, cannot link inside, inside-out, activate when visible, set client
        // site first.
        .miscStatus = 0x20191,
        .toolboxBitmap = 30000,
    };
}

#pragma once

#include "com/Guid.h"

#include <QString>
#include <atomic>
#include <cstdint>

class QWidget;

namespace com {

// A control library's registration data: its type library, its one control class, and how to
// make an instance. The library's exports hand this to the runtime; it also gives the type library
// resource, so registration and resources cannot disagree.
struct ControlLibrary {
    // The type library.
    QString name;              // "FlipPicture"
    QString helpString;
    GUID typeLibrary;
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 0;
    std::uint32_t locale = 0;

    // The control class.
    QString className;         // "UserControl1"
    CLSID classId;
    QString progId;            // "<library>.<class>"
    IID defaultInterface;      // "_<class>": dual, no members of its own
    IID sourceInterface;       // "__<class>": dispatch, no events
    std::uint32_t miscStatus = 0;
    int toolboxBitmap = 0;     // bitmap resource id

    // Makes the control's widget; called on the host's UI thread only.
    QWidget *(*createControl)() = nullptr;
};

// What a library's DllCanUnloadNow answers from: the objects it has handed out and still live
// (instances and class factories: a factory calls into the library) and the host's locks.
struct ServerCounts {
    std::atomic<int> objects{0};
    std::atomic<int> locks{0};
};

} // namespace com

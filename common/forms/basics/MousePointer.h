#pragma once

#include <QCursor>
#include <QString>
#include <optional>

namespace forms {

// MousePointer values that the programs use; 0 leaves the pointer to the control's kind.
enum class MousePointer : int {
    Default = 0,
    Arrow = 1,
    Cross = 2,
    IBeam = 3,
    Hourglass = 11,
    Custom = 99,  // the MouseIcon
};

// The pointer that a MousePointer value shows, none for the kind's own. Custom reads the mouse
// icon, an icon or cursor file: its 32 x 32 image (else its largest), with the hot spot that a
// cursor file names for it, or for a plain icon the centre. A mouse icon that cannot be read
// raises "invalid picture" (481); an unknown value "invalid property value" (380).
std::optional<QCursor> mousePointerCursor(MousePointer mousePointer, const QString &mouseIcon);

} // namespace forms

#pragma once

#include <QAccessible>

namespace forms {

class DrawingSurface;

// What assistive tools are told of a control (or of another widget of the runtime: a form, its
// client area, the announcements), as its class declares it. The accessibility factory (see
// AccessibleFactory.h), the names from the layout (AccessibleNames.h), the announcements
// (Announcer.h) and the form's Enter and Esc keys read this and know no kind by name.
struct Access {
    // What it is; NoRole leaves it to the toolkit's reading of its widget.
    QAccessible::Role role = QAccessible::NoRole;
    // A drawing surface, read as the text printed on it since its last Cls.
    const DrawingSurface *printedOn = nullptr;
    // Its caption names the control that the layout puts beside it (a label's does).
    bool namesOthers = false;
    // A caption that a handler sets is a result the user hears (a label's, a button's).
    bool tellsCaption = false;
    // Enter elsewhere on its form clicks it (the default button); Esc on its form clicks it (the
    // cancel button).
    bool defaultButton = false;
    bool cancelButton = false;
};

// A class that declares its access.
class DeclaresAccess {
public:
    virtual ~DeclaresAccess() = default;
    virtual Access access() const = 0;
    // A reading of its own, where neither the toolkit's nor a role fits (a combo box's box); null
    // for none.
    virtual QAccessibleInterface *ownReading() { return nullptr; }
};

} // namespace forms

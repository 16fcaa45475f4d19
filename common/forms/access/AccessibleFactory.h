#pragma once

namespace forms {

// How assistive tools read the runtime's widgets: each as its class declares it (see Access.h):
// a form (and any plain top-level window) as a window, an image control as a picture, a picture
// box as a drawing area, a simple combo box as a combo box, a user control as a panel, where the
// toolkit would call each a plain client area or frame; a drawing surface also as the text it has
// printed; every single-line box (a text box, a combo box's edit field, the input box's line)
// through AccessibleLineEdit. With it, the caret filter (see CaretFilter.h).
//
// The application installs it once, as soon as the toolkit stands and before any window (the
// toolkit keeps the first reading it makes of a widget); a tool with a toolkit application of its
// own and windows of its own installs it itself.
void installAccessibility();

} // namespace forms

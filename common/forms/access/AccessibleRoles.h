#pragma once

namespace forms {

// Assistive tools read each control by what it is: a form (and any plain top-level window) as a
// window, an image control as a picture, a picture box as a drawing area, a simple combo box as a
// combo box, a user control as a panel. The toolkit would call each a plain client area or frame.
// A drawing surface also reads as the text it has printed. Installed once, with the first layout
// (a tool with windows of its own installs it itself).
void installAccessibleRoles();

} // namespace forms

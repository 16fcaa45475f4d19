#pragma once

namespace forms {

// Assistive tools read each control by what it is: a form as a window, an image control as a
// picture, a picture box as a drawing area. The toolkit would call each a plain client area.
// Installed once, with the first form.
void installAccessibleRoles();

} // namespace forms

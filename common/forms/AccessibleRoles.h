#pragma once

namespace forms {

// Assistive tools read each control by what it is: an image control as a picture, a picture box
// as a drawing area. The toolkit would call both a plain client area.
void installAccessibleRoles();

} // namespace forms

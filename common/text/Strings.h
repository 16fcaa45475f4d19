#pragma once

#include <QString>

namespace forms {

// The runtime's text functions.

// The text without its leading and trailing spaces (U+0020 only: tabs, line breaks and the
// ideographic space stay).
QString trim(const QString &text);

// The lower-case and upper-case forms of a text by the case mapping of the user's locale; a
// character without such a form stays as it is.
QString lowerCase(const QString &text);
QString upperCase(const QString &text);

} // namespace forms

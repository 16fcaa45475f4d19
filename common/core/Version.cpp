/*
 * Turns the three version macros into dotted text, numbers and a short record text.
 */
#include "core/Version.h"

namespace forms {

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(FORMS_VERSION_MAJOR).arg(FORMS_VERSION_MINOR).arg(FORMS_VERSION_PATCH);
}

std::array<std::uint16_t, 4> versionNumbers()
{
    return {FORMS_VERSION_MAJOR, FORMS_VERSION_MINOR, FORMS_VERSION_PATCH, 0};
}

QString versionRecordText()
{
    // With major 1, minor 5 gives "1.05"; the patch number is left out.
    return QStringLiteral("%1.%2").arg(FORMS_VERSION_MAJOR).arg(FORMS_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

} // namespace forms

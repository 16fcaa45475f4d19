/*
 * Reports a row read as the wrong kind or host by throwing a LayoutError that starts with the
 * row's name.
 */
#include "forms/hosting/Layout.h"

namespace forms {

void ControlRow::notOwnedBy(const char *kindName) const
{
    throw LayoutError(QStringLiteral("%1: the row is no %2's").arg(name, QString::fromLatin1(kindName)).toStdString());
}

void OwnRow::notOwnedBy(const char *hostName) const
{
    throw LayoutError(QStringLiteral("%1: the layout is no %2's").arg(name, QString::fromLatin1(hostName)).toStdString());
}

} // namespace forms

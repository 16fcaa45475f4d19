#include "forms/hosting/Layout.h"

namespace forms {

void ControlRow::notOwnedBy(const char *kindName) const
{
    throw LayoutError(QStringLiteral("%1: the row was not written for a %2").arg(name, QString::fromLatin1(kindName)).toStdString());
}

void OwnRow::notOwnedBy(const char *hostName) const
{
    throw LayoutError(QStringLiteral("%1: the layout was not written for a %2").arg(name, QString::fromLatin1(hostName)).toStdString());
}

} // namespace forms

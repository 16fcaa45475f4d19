/*
 * Finds which properties a row changes from their defaults and refuses those its kind does not
 * read. Both functions walk kProperties in the same order, so a bit's position leads back to its
 * name.
 */
#include "forms/Layout.h"

namespace forms {

PropertySet propertiesSetBy(const Props &props)
{
    static const Props defaults;
    PropertySet set = 0;
    int at = 0;
    std::apply(
        [&](const auto &...entries) {
            ((set |= (props.*entries.member == defaults.*entries.member ? 0 : PropertySet(1) << at), ++at), ...);
        },
        kProperties);
    return set;
}

void checkProperties(const QString &formName, const ControlRow &row, const char *kindName, PropertySet reads)
{
    // A row with tabIndex 4 and style 1 gives 2 | 4 = 6; reads of 2 leaves 4, which names style.
    const PropertySet unread = propertiesSetBy(row.props) & ~reads;
    if (!unread)
        return;
    QStringList names;
    int at = 0;
    std::apply([&](const auto &...entries) { ((unread & PropertySet(1) << at++ ? void(names << entries.name) : void()), ...); },
               kProperties);
    throw LayoutError(QStringLiteral("%1.%2: a %3 does not read %4")
                          .arg(formName, row.name, QString::fromLatin1(kindName), names.join(QStringLiteral(", ")))
                          .toStdString());
}

} // namespace forms

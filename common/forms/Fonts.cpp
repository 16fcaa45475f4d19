#include "forms/Fonts.h"

#include "forms/Twips.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <QtMath>

namespace forms {

FontSpec song(double points) { return {QStringLiteral("宋体"), points}; }
FontSpec xinwei(double points) { return {QStringLiteral("华文新魏"), points}; }

FontSpec defaultFormFont() { return song(9); }

namespace {

// The installed face that the toolkit's substitution table gives for a layout's face: asking for
// it by that name spares the toolkit's search of every installed face for fallbacks, which it
// makes for a name it does not know (about a tenth of a program's start-up).
QString installedFace(const QString &face)
{
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(face);
    if (known != resolved.constEnd())
        return *known;
    QString installed = face;
    if (!QFontDatabase::hasFamily(face))
        for (const QString &substitute : QFont::substitutes(face))
            if (QFontDatabase::hasFamily(substitute)) {
                installed = substitute;
                break;
            }
    resolved.insert(face, installed);
    return installed;
}

} // namespace

QFont toQFont(const FontSpec &wanted)
{
    QFont font(installedFace(wanted.face));
    // Pixel sizes at 96 dpi keep text in proportion to the twip geometry whatever the screen reports.
    font.setPixelSize(qMax(1, qRound(pointsToPixels(wanted.points))));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    return font;
}

void installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW")});
    QFont::insertSubstitutions(QStringLiteral("华文新魏"),
                               {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW")});
}

} // namespace forms

#include "forms/basics/Fonts.h"

#include "forms/basics/Twips.h"

#include <QStringList>
#include <QtMath>

namespace forms {

FontSpec song(double points) { return {QStringLiteral("宋体"), points}; }
FontSpec xinwei(double points) { return {QStringLiteral("华文新魏"), points}; }

FontSpec defaultFormFont() { return song(9); }

QFont toQFont(const FontSpec &wanted)
{
    // By the installed face that the substitution table gives for the layout's face: for a name
    // it does not know, the toolkit searches every installed face for fallbacks at the first text
    // (about a tenth of a program's start-up). The table is not checked against the installed
    // faces here, which would load the font database before any text needs it.
    QFont font(QFont::substitute(wanted.face));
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

#pragma once

#include <QFont>
#include <QString>

namespace forms {

// A font as the layouts give it: face, size in points and character set (134 is GB2312).
struct FontSpec {
    QString face;
    double points = 9;
    int charset = 134;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

// The two faces the programs name, in the sizes they use.
FontSpec song(double points);  // "宋体"
FontSpec xinwei(double points); // "华文新魏"

// The form font of this locale, used wherever a layout sets none.
FontSpec defaultFormFont();

QFont toQFont(const FontSpec &wanted);

// Maps the Windows face names onto installed Debian faces through the toolkit's substitution table,
// so that fonts keep the names of their layouts. Called once at start-up.
void installFontSubstitutions();

} // namespace forms

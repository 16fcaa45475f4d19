/*
 * Sets up a picture box from its layout row, the row's own properties last, and lets a later
 * colour change touch only the colours it is given.
 */
#include "forms/kinds/PictureBox.h"

namespace forms {

PictureBox::PictureBox(const ControlRow &row, QWidget *parent) : DrawingSurface(parent), Control(row)
{
    setFocusPolicy(Qt::StrongFocus);
    // The button colours come before the row is applied, so they stand only where nothing later
    // replaces them.
    setBackColor(SystemColor::ButtonFace);
    setForeColor(SystemColor::ButtonText);
    applyWidgetRow(row);
    const Properties &own = row.own<PictureBox>();
    setBorderWidth(own.borderStyle == BorderStyle::FixedSingle ? 2 : 0);
    setDrawWidth(own.drawWidth);
    setAutoRedraw(own.autoRedraw);
    if (!own.picture.isEmpty())
        setPicture(Picture::builtIn(own.picture));
}

QString PictureBox::shownName() const { return picture().fileName(); }

void PictureBox::setColors(std::optional<OleColor> back, std::optional<OleColor> fore)
{
    if (back)
        setBackColor(*back);
    if (fore)
        setForeColor(*fore);
}

} // namespace forms

/*
 * A drawing surface set up from its layout row, with a border and without AutoRedraw unless the
 * row says otherwise.
 */
#include "forms/PictureBox.h"

namespace forms {

PictureBox::PictureBox(const ControlRow &row, QWidget *parent) : DrawingSurface(parent), Control(row)
{
    setFocusPolicy(Qt::StrongFocus);
    // The default colours come before applyWidgetRow; set after it, they would replace any the row
    // gives.
    setBackColor(SystemColor::ButtonFace);
    setForeColor(SystemColor::ButtonText);
    applyWidgetRow(row);
    setBorderWidth(row.props.borderStyle.value_or(BorderStyle::FixedSingle) == BorderStyle::FixedSingle ? 2 : 0);
    setDrawWidth(row.props.drawWidth);
    setAutoRedraw(row.props.autoRedraw.value_or(false));
    if (!row.props.picture.isEmpty())
        setPicture(Picture::builtIn(row.props.picture));
}

QString PictureBox::shownName() const { return picture().fileName(); }

// An empty optional leaves that colour as it was.
void PictureBox::setColors(std::optional<OleColor> back, std::optional<OleColor> fore)
{
    if (back)
        setBackColor(*back);
    if (fore)
        setForeColor(*fore);
}

} // namespace forms

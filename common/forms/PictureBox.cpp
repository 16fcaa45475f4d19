#include "forms/PictureBox.h"

#include "forms/RuntimeError.h"

namespace forms {

PictureBox::PictureBox(QWidget *parent) : DrawingSurface(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackColor(SystemColor::ButtonFace);
    setForeColor(SystemColor::ButtonText);
    setBorderWidth(2);
}

void PictureBox::applyOwn(const ControlRow &row)
{
    setBorderWidth(row.props.borderStyle.value_or(1) == 1 ? 2 : 0);
    setDrawWidth(row.props.drawWidth);
    if (!row.props.picture.isEmpty()) {
        try {
            setPicture(Picture::fromFile(row.props.picture));
        } catch (const RuntimeError &error) {
            // The deliverable's own picture is built in; without it the box still works.
            qWarning("%s", error.what());
        }
    }
    updateAccessibleName(row.caption);
}

void PictureBox::setColors(std::optional<OleColor> back, std::optional<OleColor> fore)
{
    if (back)
        setBackColor(*back);
    if (fore)
        setForeColor(*fore);
}

} // namespace forms

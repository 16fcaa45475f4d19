/*
 * Builds a user control from two rows: the placement puts it into the host, the layout's own row
 * gives its font and colours, and the layout's controls are then built inside it.
 */
#include "forms/kinds/UserControl.h"

namespace forms {

UserControl::UserControl(const Layout &layout, const ControlRow &placement, QWidget *parent)
    : QWidget(parent), Control(placement)
{
    const OwnProperties &own = layout.form.own<UserControl>();
    if (own.font)
        setFont(toQFont(*own.font));
    // Without this Qt leaves a child widget's background unpainted, and the host would show where
    // backColor belongs.
    setAutoFillBackground(true);
    setPaletteColor(this, QPalette::Window, own.backColor.value_or(SystemColor::ButtonFace));
    setPaletteColor(this, QPalette::WindowText, own.foreColor.value_or(SystemColor::ButtonText));
    applyWidgetRow(placement);
    buildControls(layout, this);
}

UserControl::UserControl(const Layout &layout, QWidget *parent)
    : UserControl(layout, ControlRow{layout.form.name, kind<UserControl>, 0, 0, layout.form.width, layout.form.height, {}}, parent)
{
}

} // namespace forms

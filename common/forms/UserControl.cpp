#include "forms/UserControl.h"

namespace forms {

UserControl::UserControl(const Layout &layout, const ControlRow &placement, QWidget *parent)
    : QWidget(parent), Control(placement)
{
    const ControlRow &own = layout.form;
    checkProperties(own.name, own, kKindName, kOwnProperties);
    if (own.props.font)
        setFont(toQFont(*own.props.font));
    setAutoFillBackground(true);
    setPaletteColor(this, QPalette::Window, own.props.backColor.value_or(SystemColor::ButtonFace));
    setPaletteColor(this, QPalette::WindowText, own.props.foreColor.value_or(SystemColor::ButtonText));
    applyWidgetRow(placement);
    buildControls(layout, this);
}

UserControl::UserControl(const Layout &layout, QWidget *parent)
    : UserControl(layout, ControlRow{layout.form.name, nullptr, 0, 0, layout.form.width, layout.form.height}, parent)
{
}

} // namespace forms

#include "forms/kinds/Control.h"

#include "core/RuntimeError.h"
#include "forms/access/AccessibleNames.h"
#include "forms/access/Announcer.h"
#include "forms/basics/MousePointer.h"
#include "forms/hosting/Application.h"
#include "forms/basics/Twips.h"

#include <QStringList>
#include <QWidget>

namespace forms {

Control::Control(const ControlRow &row) : mName(row.name), mTabIndex(row.widget.tabIndex) {}

void Control::setFocusOrFail()
{
    QWidget *w = widget();
    if (!w || !w->isEnabled() || !w->isVisibleTo(w->window()) || !takesFocus())
        throw Error::cannotFocus();
    // What the handler has shown so far is heard before the focus's new place.
    if (Announcer *announcer = Application::announcer())
        announcer->flush();
    w->setFocus(Qt::OtherFocusReason);
}

void Control::applyWidgetRow(const ControlRow &row)
{
    QWidget *w = widget();
    w->setObjectName(row.name);
    w->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
                   twipsToPixels(row.height));
    if (row.widget.font)
        w->setFont(toQFont(*row.widget.font));
    if (!row.widget.toolTipText.isEmpty())
        w->setToolTip(row.widget.toolTipText);
    setColors(row.widget.backColor, row.widget.foreColor);
    // Disabled text in the grey-text colour, whatever the control's own text colour; the parts of
    // a control (a combo box's edit field and list) take it from the control.
    QPalette palette = w->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, toQColor(SystemColor::GrayText));
    w->setPalette(palette);
    w->setEnabled(row.widget.enabled);
    if (!row.widget.visible)
        w->setVisible(false);
    if (!takesFocus())
        w->setFocusPolicy(Qt::NoFocus);
    // A click on a control, enabled or not, belongs to the control: it never reaches the form's
    // own area behind it (Form_Click, Form_DblClick).
    w->setAttribute(Qt::WA_NoMousePropagation);
    applyMousePointer(row.widget.mousePointer, row.widget.mouseIcon);
}

void Control::applyMousePointer(MousePointer mousePointer, const QString &mouseIcon)
{
    // The toolkit shows the ordinary pointer over a disabled control, whatever its own pointer.
    try {
        if (const std::optional<QCursor> cursor = mousePointerCursor(mousePointer, mouseIcon))
            widget()->setCursor(*cursor);
    } catch (const RuntimeError &error) {
        // The deliverable's own mouse icon is built in; without it the control keeps its pointer.
        qWarning("%s", error.what());
    }
}

Control::ColorRoles Control::colorRoles()
{
    return {widget()->backgroundRole(), widget()->foregroundRole(), true};
}

void Control::setColors(std::optional<OleColor> back, std::optional<OleColor> fore)
{
    QWidget *w = widget();
    const ColorRoles roles = colorRoles();
    if (back && roles.fillsBackground)
        w->setAutoFillBackground(true);
    setPaletteColor(w, roles.back, back);
    setPaletteColor(w, roles.fore, fore);
}

void Control::showCaption(const QString &caption)
{
    mHasCaption = true;
    mCaption = caption;
    updateAccessibleName();
    for (Control *named : mNaming)
        named->updateAccessibleName();
    if (Announcer *announcer = Application::announcer(); announcer && access().tellsCaption)
        announcer->shown(widget(), caption);
}

void Control::updateAccessibleName()
{
    QWidget *named = accessibleWidget();
    if (!named)
        return;
    QStringList words;
    for (const Control *label : mNamedBy)
        if (!label->mCaption.isEmpty())
            words.append(label->mCaption);
    const QString beside = words.isEmpty() ? mFormCaption : words.join(QLatin1Char(' '));
    const QString name = accessibleName({mCaption, widget()->toolTip(), shownName(), beside});
    // The part that holds the focus for the control (a combo box's edit field) is read by the
    // same name.
    for (QWidget *part : {named, named->focusProxy()}) {
        if (!part)
            continue;
        part->setAccessibleName(name);
        part->setAccessibleDescription(mPlace);
    }
}

void setPaletteColor(QWidget *widget, QPalette::ColorRole role, std::optional<OleColor> color)
{
    if (!color)
        return;
    QPalette palette = widget->palette();
    const bool text = role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
    if (text) {
        // A text colour is the enabled control's: disabled text stays grey.
        palette.setColor(QPalette::Active, role, toQColor(*color));
        palette.setColor(QPalette::Inactive, role, toQColor(*color));
    } else {
        palette.setColor(role, toQColor(*color));
    }
    widget->setPalette(palette);
}

} // namespace forms

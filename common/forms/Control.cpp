/*
 * Puts the common part of a layout row on a control's widget, then hands the row to the kind's
 * applyOwn(). Virtual hooks let a kind refuse the focus or take its colours elsewhere.
 */
#include "forms/Control.h"

#include "forms/RuntimeError.h"
#include "forms/Twips.h"

#include <QWidget>

namespace forms {

void Control::setFocusOrFail()
{
    QWidget *w = widget();
    // Visibility is judged relative to the window, so a control on a form not yet shown can still
    // take the focus.
    if (!w->isEnabled() || !w->isVisibleTo(w->window()) || !takesFocus())
        throw Error::cannotFocus();
    w->setFocus(Qt::OtherFocusReason);
}

void Control::apply(const ControlRow &row)
{
    mName = row.name;
    mTabIndex = row.props.tabIndex;
    QWidget *w = widget();
    w->setObjectName(row.name);
    w->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
                   twipsToPixels(row.height));
    if (row.props.font)
        w->setFont(toQFont(*row.props.font));
    // Set before any updateAccessibleName(), which reads the tip back when the caption is empty.
    if (!row.props.toolTipText.isEmpty())
        w->setToolTip(row.props.toolTipText);
    setColors(row.props.backColor, row.props.foreColor);
    w->setEnabled(row.props.enabled);
    if (!row.props.visible)
        w->setVisible(false);
    if (!takesFocus())
        w->setFocusPolicy(Qt::NoFocus);
    applyOwn(row);
}

void Control::setColors(std::optional<OleColor> back, std::optional<OleColor> fore)
{
    QWidget *w = widget();
    QPalette palette = w->palette();
    // An absent colour leaves the palette entry as it was.
    if (back) {
        palette.setColor(w->backgroundRole(), toQColor(*back));
        w->setAutoFillBackground(true);
    }
    if (fore)
        palette.setColor(w->foregroundRole(), toQColor(*fore));
    w->setPalette(palette);
}

void Control::updateAccessibleName(const QString &caption)
{
    QWidget *w = widget();
    w->setAccessibleName(caption.isEmpty() ? w->toolTip() : caption);
}

} // namespace forms

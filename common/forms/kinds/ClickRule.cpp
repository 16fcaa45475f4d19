#include "forms/kinds/ClickRule.h"

#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace forms {

ClickRule::ClickRule(QWidget *control, std::function<void()> click, std::function<void()> dblClick)
    : QObject(control), mControl(control), mClick(std::move(click)), mDblClick(std::move(dblClick))
{
    control->installEventFilter(this);
}

void ClickRule::attach(QWidget *control, std::function<void()> click, std::function<void()> dblClick)
{
    new ClickRule(control, std::move(click), std::move(dblClick));
}

bool ClickRule::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the mouse of a disabled widget too, which raises nothing.
    if (watched != mControl || !mControl->isEnabled())
        return false;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick && mDblClick;
    if (!doubleClick && event->type() != QEvent::MouseButtonRelease)
        return false;
    // The control handles the mouse first (a drawing surface raises MouseUp before Click).
    const bool handled = static_cast<QObject *>(mControl)->event(event);
    if (doubleClick) {
        // The release that ends the double click is no click of its own.
        mEndingDoubleClick = true;
        mDblClick();
    } else {
        const auto *release = static_cast<QMouseEvent *>(event);
        const bool endsDoubleClick = std::exchange(mEndingDoubleClick, false);
        if (release->button() == Qt::LeftButton && mControl->rect().contains(release->position().toPoint())
            && !endsDoubleClick)
            mClick();
    }
    return handled;
}

} // namespace forms

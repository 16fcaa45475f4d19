#include "forms/kinds/OptionButton.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <algorithm>

namespace forms {

OptionButton::OptionButton(const ControlRow &row, QWidget *parent) : QRadioButton(parent), Control(row)
{
    // The group is the container's (below), not the toolkit's auto-exclusive one, which would also
    // take in the buttons of the frames on the form. The button stays auto-exclusive all the same,
    // which is what makes assistive tools announce it as a radio button.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        updateTabStop();
        if (checked)
            emit Click();
    });
    applyWidgetRow(row);
    // The control is made in its container: it joins the container's one group.
    if (QWidget *container = parentWidget()) {
        auto *buttons = container->findChild<QButtonGroup *>(QStringLiteral("optionGroup"), Qt::FindDirectChildrenOnly);
        if (!buttons) {
            buttons = new QButtonGroup(container);
            buttons->setObjectName(QStringLiteral("optionGroup"));
            buttons->setExclusive(true);
        }
        buttons->addButton(this);
    }
    setCaption(row.caption);
    updateTabStop();
}

void OptionButton::setCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName(caption);
}

void OptionButton::setValue(bool selected)
{
    if (selected) {
        setChecked(true);
        return;
    }
    // An exclusive group refuses to clear its selected button; clearing it leaves the group with
    // nothing selected.
    QButtonGroup *buttons = group();
    if (buttons)
        buttons->setExclusive(false);
    setChecked(false);
    if (buttons)
        buttons->setExclusive(true);
}

bool OptionButton::hitButton(const QPoint &pos) const { return rect().contains(pos); }

std::vector<OptionButton *> OptionButton::reachableButtons() const
{
    std::vector<OptionButton *> buttons;
    if (!group())
        return buttons;
    for (QAbstractButton *member : group()->buttons()) {
        auto *button = qobject_cast<OptionButton *>(member);
        if (button && button->isEnabled() && !button->isHidden())
            buttons.push_back(button);
    }
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const OptionButton *a, const OptionButton *b) { return a->tabIndex() < b->tabIndex(); });
    return buttons;
}

void OptionButton::updateTabStop()
{
    if (!group())
        return;
    const std::vector<OptionButton *> reachable = reachableButtons();
    OptionButton *stop = reachable.empty() ? nullptr : reachable.front();
    for (OptionButton *button : reachable)
        if (button->isChecked())
            stop = button;
    for (QAbstractButton *member : group()->buttons())
        member->setFocusPolicy(member == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    const bool backward = key == Qt::Key_Up || key == Qt::Key_Left;
    if (!(forward || backward) || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    event->accept();
    const std::vector<OptionButton *> reachable = reachableButtons();
    const auto at = std::find(reachable.begin(), reachable.end(), this);
    if (at == reachable.end() || reachable.size() < 2)
        return;
    const std::ptrdiff_t count = std::ptrdiff_t(reachable.size());
    const std::ptrdiff_t next = ((at - reachable.begin()) + (forward ? 1 : -1) + count) % count;
    OptionButton *target = reachable[std::size_t(next)];
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    target->click();
}

void OptionButton::focusInEvent(QFocusEvent *event)
{
    // The toolkit would make the focused button the group's tab stop; the selected one stays it.
    QRadioButton::focusInEvent(event);
    updateTabStop();
}

bool OptionButton::event(QEvent *event)
{
    const bool handled = QRadioButton::event(event);
    // A button that can no longer take the focus passes the tab stop on, and one that can again
    // may take it back.
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        updateTabStop();
        break;
    default:
        break;
    }
    return handled;
}

} // namespace forms

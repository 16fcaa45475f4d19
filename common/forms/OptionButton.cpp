#include "forms/OptionButton.h"

#include <QButtonGroup>

namespace forms {

OptionButton::OptionButton(const ControlRow &row, QWidget *parent) : QRadioButton(parent), Control(row)
{
    // The group is the container's (below): the toolkit's own auto-exclusive grouping would also
    // take in the buttons of the frames on the form.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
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

} // namespace forms

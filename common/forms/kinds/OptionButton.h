#pragma once

#include "forms/kinds/Control.h"

#include <QRadioButton>
#include <vector>

namespace forms {

// An option button. The option buttons that share a container (a frame, or the form itself) are
// one group: selecting one clears the others of that group only. A group may have nothing
// selected, as it starts; the user then selects by clicking, or by Space on the focused button.
// Taking the focus alone (Tab, or the form's first focus) selects nothing.
//
// A group is one tab stop: Tab enters it at its selected button, or at its first (in tab order)
// while none is selected; the arrow keys move to the next or previous button of the group, round
// at the ends, and select it.
class OptionButton : public QRadioButton, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "OptionButton";

    OptionButton(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    // Value: true while selected. Setting it true clears the others of the group and raises Click.
    bool value() const { return isChecked(); }
    void setValue(bool selected);

signals:
    // The button became selected, by the user or by the program.
    void Click();

protected:
    // The whole control answers a click, not only its circle and caption.
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Caption is the button's; the toolkit's own would skip its accessible name.
    using QRadioButton::setText;

    // The group's buttons in tab order, those that can take the focus.
    std::vector<OptionButton *> reachableButtons() const;
    // Leaves Tab to one button of the group: the selected one, else the first.
    void updateTabStop();
};

} // namespace forms

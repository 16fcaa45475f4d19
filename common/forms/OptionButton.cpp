#include "forms/OptionButton.h"

namespace forms {

OptionButton::OptionButton(QWidget *parent) : QRadioButton(parent)
{
    // The toolkit groups auto-exclusive buttons by their parent widget, which is the container.
    setAutoExclusive(true);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            emit Click();
    });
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
    // An exclusive button refuses to clear itself; clearing it leaves its group with nothing selected.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void OptionButton::applyOwn(const ControlRow &row) { setCaption(row.caption); }

} // namespace forms

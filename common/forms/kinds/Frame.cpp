#include "forms/kinds/Frame.h"

namespace forms {

Frame::Frame(const ControlRow &row, QWidget *parent) : QGroupBox(parent), Control(row)
{
    applyWidgetRow(row);
    setCaption(row.caption);
}

void Frame::setCaption(const QString &caption)
{
    setTitle(caption);
    updateAccessibleName(caption);
}

} // namespace forms

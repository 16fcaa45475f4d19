#include "forms/kinds/ListBox.h"

#include "core/RuntimeError.h"
#include "forms/access/Announcer.h"

namespace forms {

ListBox::ListBox(const ControlRow &row, QWidget *parent) : ListPart(parent), Control(row)
{
    applyWidgetRow(row);
    connect(this, &ListPart::chosen, this, &ListBox::Click);
}

void ListBox::addItem(const QString &item)
{
    append(item);
    Announcer::shown(this, item, Announcer::Change::Adds);
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw Error::invalidPropertyValue();
    {
        const QSignalBlocker block(this);
        setCurrentRow(index);
    }
    if (index >= 0)
        emit Click();
}

} // namespace forms

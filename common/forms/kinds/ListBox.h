#pragma once

#include "forms/kinds/Control.h"
#include "forms/kinds/ListPart.h"

namespace forms {

// A list box: entries added at the end, never sorted, one chosen at a time.
class ListBox : public ListPart, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "ListBox";

    ListBox(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }

    void addItem(const QString &item);
    int listCount() const { return count(); }
    QString list(int index) const { return entry(index); }
    // The index of the chosen entry, -1 for none. Setting it chooses that entry and raises Click.
    int listIndex() const { return currentRow(); }
    void setListIndex(int index);

signals:
    // The user chose an entry (or the program set ListIndex).
    void Click();

protected:
    ColorRoles colorRoles() override { return {QPalette::Base, QPalette::Text, false}; }

private:
    // ListIndex is the list box's; the toolkit's own would skip its range check and its Click.
    using QListWidget::setCurrentItem;
    using QListWidget::setCurrentRow;
};

} // namespace forms

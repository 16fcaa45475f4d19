#pragma once

#include "forms/kinds/Control.h"
#include "forms/kinds/ListPart.h"

#include <QFrame>

class QComboBox;
class QLineEdit;

namespace forms {

// The style of a combo box.
enum class ComboStyle : int {
    DropDown = 0,      // an edit field with a drop-down list
    Simple = 1,        // an edit field with its list always shown
    DropDownList = 2,  // a drop-down list only
};

// A combo box. Style 0: an edit field with a drop-down list; style 1 (simple): an edit field with
// its list always shown below it, both within the control's height; style 2: a drop-down list only.
class ComboBox : public QFrame, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "ComboBox";
    struct Properties {
        ComboStyle style = ComboStyle::DropDown;
        bool sorted = false;
    };

    ComboBox(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }
    // A drop-down combo box is read as its box; the simple one is itself the combo box.
    QWidget *accessibleWidget() override;
    // The simple combo box is itself the combo box (its edit field and list are its parts); a
    // drop-down one only holds the toolkit's combo box, which stands for it.
    Access access() const override
    {
        return {.role = mDropDown ? QAccessible::Client : QAccessible::ComboBox};
    }

    // The text of the edit field (for style 2, the chosen entry).
    QString text() const;
    void setText(const QString &text);

    // Adds an entry to the end of the list (or in order, for a sorted list).
    void addItem(const QString &item);
    int listCount() const;
    QString list(int index) const;
    // The index of the chosen entry, -1 for none. Setting it chooses that entry and raises Click.
    int listIndex() const;
    void setListIndex(int index);
    void clear();

    QLineEdit *editField() const { return mEdit; }
    QListWidget *listWidget() const { return mList; }
    QComboBox *dropDown() const { return mDropDown; }


signals:
    // The user chose an entry of the list (or the program set ListIndex).
    void Click();
    // The text of the edit field changed.
    void Change();

protected:
    ColorRoles colorRoles() override { return {QPalette::Base, QPalette::Text, false}; }
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the parts of the style, once.
    void build();
    void choose(int index);

    const ComboStyle mStyle;
    const bool mSorted;
    QLineEdit *mEdit = nullptr;       // style 1
    ListPart *mList = nullptr;        // style 1: shared with the list box
    QComboBox *mDropDown = nullptr;   // styles 0 and 2
};

} // namespace forms

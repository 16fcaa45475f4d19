#include "forms/kinds/ComboBox.h"

#include "core/RuntimeError.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <utility>

namespace forms {

namespace {

// The box of styles 0 and 2. The toolkit takes a typed text that matches an entry for a choice
// of it: on Enter, when the focus leaves the edit field, after a completion. A choice is made in
// the list, or with the arrow keys (and the wheel) on the closed box; only those raise Click.
class DropDownPart : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Whether the activation the box reports now is a choice; asked once for each.
    bool takeChoice() { return mChoosing || std::exchange(mClosedList, false); }

    void showPopup() override
    {
        mClosedList = false;
        QComboBox::showPopup();
    }
    // The list closes just before the box reports the entry chosen in it.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        mClosedList = true;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        mClosedList = false;
        const int key = event->key();
        const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        // The arrow keys go on from the entry the edit field shows, and from before the first
        // when it shows none: the toolkit's box keeps its first entry current behind an empty
        // field, and the first Down would pass over it.
        if (arrow && isEditable()) {
            const int shown = findText(currentText(), Qt::MatchExactly);
            if (shown != currentIndex()) {
                const QSignalBlocker block(this);
                setCurrentIndex(shown);
            }
        }
        // Without an edit field, typing a letter chooses the entry it starts, as a choice.
        const QScopedValueRollback choosing(mChoosing, !isEditable() || (arrow && !(event->modifiers() & Qt::AltModifier)));
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const QScopedValueRollback choosing(mChoosing, true);
        QComboBox::wheelEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        mClosedList = false;
        QComboBox::focusOutEvent(event);
    }

private:
    bool mChoosing = false;
    bool mClosedList = false;
};

} // namespace

ComboBox::ComboBox(const ControlRow &row, QWidget *parent)
    : QFrame(parent), Control(row), mStyle(row.own<ComboBox>().style), mSorted(row.own<ComboBox>().sorted)
{
    applyWidgetRow(row);
    // A tab stop of its own, so that the tab order takes the control (its parts) in its place;
    // the focus itself goes to the edit field or the drop-down, its focus proxy.
    setFocusPolicy(Qt::StrongFocus);
    build();
    setText(row.caption);
}

void ComboBox::build()
{
    if (mStyle == ComboStyle::Simple) {
        mEdit = new QLineEdit(this);
        mList = new ListPart(this);
        setFocusProxy(mEdit);
        // One tab stop: the edit field. The arrow keys in it move through the list.
        mList->setFocusPolicy(Qt::ClickFocus);
        mEdit->installEventFilter(this);
        connect(mEdit, &QLineEdit::textEdited, this, [this] { mList->setCurrentRow(-1); });
        connect(mEdit, &QLineEdit::textChanged, this, &ComboBox::Change);
        connect(mList, &ListPart::chosen, this, &ComboBox::choose);
    } else {
        auto *part = new DropDownPart(this);
        mDropDown = part;
        mDropDown->setEditable(mStyle == ComboStyle::DropDown);
        mDropDown->setInsertPolicy(QComboBox::NoInsert);
        mDropDown->setCurrentIndex(-1);
        setFocusProxy(mDropDown);
        connect(mDropDown, &QComboBox::activated, this, [this, part](int index) {
            if (part->takeChoice())
                choose(index);
        });
        connect(mDropDown, &QComboBox::editTextChanged, this, &ComboBox::Change);
    }
    resizeEvent(nullptr);
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mEdit && event->type() == QEvent::KeyPress && mList->count() > 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int row = mList->currentRow();
            const int next = key == Qt::Key_Down ? qMin(row + 1, mList->count() - 1) : qMax(row - 1, 0);
            if (next != row || row < 0)
                choose(qMax(next, 0));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ComboBox::resizeEvent(QResizeEvent *)
{
    if (mStyle == ComboStyle::Simple) {
        const int editHeight = fontMetrics().height() + 8;
        mEdit->setGeometry(0, 0, width(), editHeight);
        mList->setGeometry(0, editHeight, width(), qMax(0, height() - editHeight));
    } else if (mDropDown) {
        mDropDown->setGeometry(0, 0, width(), height());
    }
}

QWidget *ComboBox::accessibleWidget()
{
    if (mDropDown)
        return mDropDown;
    return this;
}

QString ComboBox::text() const
{
    return mEdit ? mEdit->text() : mDropDown->currentText();
}

void ComboBox::setText(const QString &text)
{
    if (mEdit) {
        mEdit->setText(text);
        mList->setCurrentRow(mList->findItems(text, Qt::MatchExactly).isEmpty()
                                 ? -1
                                 : mList->row(mList->findItems(text, Qt::MatchExactly).constFirst()));
    } else if (mDropDown->isEditable()) {
        mDropDown->setEditText(text);
    } else {
        mDropDown->setCurrentIndex(mDropDown->findText(text, Qt::MatchExactly));
    }
}

void ComboBox::addItem(const QString &item)
{
    int at = listCount();
    if (mSorted)
        for (at = 0; at < listCount() && QString::localeAwareCompare(list(at), item) <= 0; ++at) {
        }
    if (mList) {
        mList->insertItem(at, item);
    } else {
        const QString edit = mDropDown->currentText();
        const bool noneChosen = mDropDown->currentIndex() < 0;
        mDropDown->insertItem(at, item);
        // The toolkit makes the first entry added the current one by itself: the arrow key would
        // then go on from it, and the first entry could not be reached from an empty box.
        if (noneChosen)
            mDropDown->setCurrentIndex(-1);
        if (mDropDown->isEditable())
            mDropDown->setEditText(edit);
    }
}

int ComboBox::listCount() const
{
    if (mList)
        return mList->count();
    return mDropDown ? mDropDown->count() : 0;
}

QString ComboBox::list(int index) const
{
    if (mList)
        return mList->entry(index);
    return mDropDown->itemText(index);
}

int ComboBox::listIndex() const
{
    if (mList)
        return mList->currentRow();
    if (mDropDown->isEditable() && mDropDown->currentText() != mDropDown->itemText(mDropDown->currentIndex()))
        return -1;
    return mDropDown->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= listCount())
        throw Error::invalidPropertyValue();
    choose(index);
}

void ComboBox::clear()
{
    if (mList) {
        mList->clear();
        mEdit->clear();
    } else {
        mDropDown->clear();
    }
}

void ComboBox::choose(int index)
{
    if (mList) {
        {
            const QSignalBlocker block(mList);
            mList->setCurrentRow(index);
        }
        mEdit->setText(index >= 0 ? mList->item(index)->text() : QString());
    } else {
        mDropDown->setCurrentIndex(index);
    }
    if (index >= 0)
        emit Click();
}

} // namespace forms

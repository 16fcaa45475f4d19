#include "forms/kinds/ComboBox.h"

#include "core/RuntimeError.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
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

// How assistive tools read a drop-down combo box: by the name the runtime gives the control (its
// label), with the entry it shows as its value, and the labels that name it as its labels. The
// toolkit's own reading calls the box by the entry it shows on this platform, so a listener
// would hear the band chosen and no longer what the box is for.
class AccessibleDropDown : public QAccessibleWidget {
public:
    explicit AccessibleDropDown(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = box()->isEditable();
        return state;
    }

    // Its parts: the list (which the toolkit's list reads as the box's own), then the edit field.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QLineEdit *edit = box()->lineEdit();
        if (edit && edit->isVisible() && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(edit);
        return nullptr;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label)
            if (const auto *control = dynamic_cast<const ComboBox *>(box()->parentWidget()))
                for (const Control *label : control->namedBy())
                    if (QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(label->widget())))
                        found.append({reading, QAccessible::Label});
        return found;
    }

    // Pressed, it opens its list, or closes it.
    QStringList actionNames() const override
    {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != pressAction() && action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
        } else if (box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

} // namespace

QAccessibleInterface *ComboBox::readingOf(const QString &className, QObject *object)
{
    if (className != QLatin1String("QComboBox") || !object->isWidgetType())
        return nullptr;
    auto *box = static_cast<QComboBox *>(object);
    return qobject_cast<ComboBox *>(box->parentWidget()) ? new AccessibleDropDown(box) : nullptr;
}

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
        // The edit field keeps what the user types: the toolkit would complete it to the first
        // entry it starts ("1" to "1000-2000").
        mDropDown->setCompleter(nullptr);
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

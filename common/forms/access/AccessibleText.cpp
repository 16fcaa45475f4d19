/*
 * Gives assistive tools their reading of single-line edits and filters the events sent to them.
 * The factory hands out an AccessibleLineEdit that keeps no copy of the text: each call asks the
 * live box. Reading goes through shown(), what the box displays, while edits work on the real text
 * and respect read-only and the validator. Events run from hear() through reachesAssistiveTools()
 * to passOn().
 */
#include "forms/access/AccessibleText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QValidator>

#include <algorithm>

namespace forms {

namespace {

// Qt asks a factory with the object's class name and then with its base classes' names, so
// subclasses of QLineEdit can arrive here too. Null leaves the object to the other factories.
QAccessibleInterface *lineEditReading(const QString &className, QObject *object)
{
    // The toolkit keeps a spin box's own line out of the tree; so does this.
    if (className == QLatin1String("QLineEdit") && object->objectName() != QLatin1String("qt_spinbox_lineedit"))
        return new AccessibleLineEdit(static_cast<QLineEdit *>(object));
    return nullptr;
}

// The handler that was in place before hear(); null if there was none, and passOn() then has to
// reach the bridge itself.
QAccessible::UpdateHandler passedOn = nullptr;

void hear(QAccessibleEvent *event);

// Hands the event to the platform's bridge as if no handler were installed.
void passOn(QAccessibleEvent *event)
{
    if (passedOn) {
        passedOn(event);
        return;
    }
    // With hear() still installed, updateAccessibility() would call it again without end. It goes
    // back in afterwards, or later events would bypass the filter.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(hear);
}

void hear(QAccessibleEvent *event)
{
    if (reachesAssistiveTools(*event))
        passOn(event);
}

} // namespace

bool reachesAssistiveTools(const QAccessibleEvent &event)
{
    // The toolkit has already applied a table's model change to its reading of the table before it
    // calls the handler; passed on, it would apply it twice. The bridge itself sends nothing for it.
    if (event.type() == QAccessible::TableModelChanged)
        return false;
    if (event.type() == QAccessible::TextCaretMoved) {
        // An event that names no widget has no focus to test and is passed on.
        const auto *widget = qobject_cast<const QWidget *>(event.object());
        if (widget && !widget->hasFocus())
            return false;
    }
    return true;
}

AccessibleLineEdit::AccessibleLineEdit(QLineEdit *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

QLineEdit *AccessibleLineEdit::box() const { return static_cast<QLineEdit *>(widget()); }

// In NoEcho mode this is empty, so characterCount() is 0 and a selection asked for is clamped to
// nothing.
QString AccessibleLineEdit::shown() const
{
    return box()->echoMode() == QLineEdit::Normal ? box()->text() : box()->displayText();
}

// The casts matter: each interface is a separate base at its own address, and a void pointer can't
// be adjusted later.
void *AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleLineEdit::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value) {
        if (box()->echoMode() == QLineEdit::NoEcho)
            return QString();
        return shown();
    }
    // The placeholder serves as description only when the widget has none of its own.
    QString text = QAccessibleWidget::text(kind);
    if (text.isEmpty() && kind == QAccessible::Description)
        text = box()->placeholderText();
    return text;
}

void AccessibleLineEdit::setText(QAccessible::Text kind, const QString &text)
{
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    if (box()->isReadOnly())
        return;
    // validate() may rewrite its argument, so it gets a copy. Intermediate input is refused as
    // well: with an integer range of 10 to 99, "5" is not set, though a user may type it on the
    // way to "50".
    QString candidate = text;
    int position = 0;
    if (const QValidator *validator = box()->validator();
        validator && validator->validate(candidate, position) != QValidator::Acceptable)
        return;
    box()->setText(text);
}

QAccessible::State AccessibleLineEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = box()->isReadOnly();
    state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void AccessibleLineEdit::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A box has at most one selection, index 0. The end is exclusive: "ell" selected in "hello"
    // gives 1 and 4.
    if (selectionIndex != 0 || !box()->hasSelectedText())
        return;
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

int AccessibleLineEdit::selectionCount() const { return box()->hasSelectedText() ? 1 : 0; }

// Replaces the current selection, since the box can hold only one.
void AccessibleLineEdit::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void AccessibleLineEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // A reversed range is kept: 5 to 2 becomes start 5, length -3, which selects characters 2 to 4
    // and leaves the caret at 2.
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, 0, count);
    box()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const { return box()->cursorPosition(); }

void AccessibleLineEdit::setCursorPosition(int position) { box()->setCursorPosition(position); }

QString AccessibleLineEdit::text(int startOffset, int endOffset) const
{
    // mid() takes a negative length of -1 as "to the end", so a range of 4 to 3 would otherwise
    // return the rest of the text.
    if (startOffset > endOffset)
        return QString();
    return shown().mid(startOffset, endOffset - startOffset);
}

// Offset -2 stands for the caret, as the text interface's callers use it.
QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    // The base finds the boundaries through text() and characterCount(), so it too sees only what
    // the box shows.
    return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                      startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                     startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                  startOffset, endOffset);
}

int AccessibleLineEdit::characterCount() const { return int(shown().size()); }

QRect AccessibleLineEdit::characterRect(int offset) const
{
    const QString text = shown();
    if (offset < 0 || offset >= text.size())
        return QRect();
    // Measured from where the box lays out its text; a text wider than the box scrolls, which the
    // box does not tell, so this holds for the text that fits.
    const QFontMetrics metrics(box()->font());
    const QRect area = box()->contentsRect().marginsRemoved(box()->textMargins());
    const int width = metrics.horizontalAdvance(text);
    int left = area.left();
    // Swaps left and right in a right-to-left layout, so the tests below deal with the side seen
    // on screen.
    const Qt::Alignment alignment = QStyle::visualAlignment(box()->layoutDirection(), box()->alignment());
    if (alignment & Qt::AlignRight)
        left = area.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    // With the area starting at 4 and 100 wide, a centred text of 40 starts at 34. One of 120
    // would start at -6, and max() brings it back to 4.
    const int x = std::max(left, area.left()) + metrics.horizontalAdvance(text.left(offset));
    const QRect character(x, area.top() + (area.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
    return QRect(box()->mapToGlobal(character.topLeft()), character.size());
}

int AccessibleLineEdit::offsetAtPoint(const QPoint &point) const
{
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex)
{
    (void)endIndex;
    // Moving the caret makes the box scroll to it; it also drops any selection.
    box()->setCursorPosition(startIndex);
}

QString AccessibleLineEdit::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font and one colour for the whole text: one run, with no attributes of its own.
    const int count = characterCount();
    // An offset equal to the count is valid, as the caret can stand after the last character; an
    // empty box answers offset 0 with the run 0 to 0.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return QString();
}

void AccessibleLineEdit::replaceRange(int startOffset, int endOffset, const QString &text)
{
    if (box()->isReadOnly())
        return;
    const QString old = box()->text();
    startOffset = std::clamp(startOffset, 0, int(old.size()));
    // The end is clamped from the start, so a reversed range becomes a plain insertion at the
    // start.
    endOffset = std::clamp(endOffset, startOffset, int(old.size()));
    QString changed = old;
    changed.replace(startOffset, endOffset - startOffset, text);
    int position = startOffset + int(text.size());
    if (const QValidator *validator = box()->validator();
        validator && validator->validate(changed, position) != QValidator::Acceptable)
        return;
    box()->setText(changed);
    // Must follow setText(), which moves the caret to the end. Replacing 1 to 3 of "abcd" with "X"
    // gives "aXd" and caret 2.
    box()->setCursorPosition(startOffset + int(text.size()));
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) { replaceRange(startOffset, endOffset, QString()); }

void AccessibleLineEdit::insertText(int offset, const QString &text) { replaceRange(offset, offset, text); }

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString &text)
{
    replaceRange(startOffset, endOffset, text);
}

void installAccessibleText()
{
    // The static runs this once. A second installation would get hear() back as the previous
    // handler, and passOn() would call it endlessly.
    static const bool installed = [] {
        QAccessible::installFactory(lineEditReading);
        passedOn = QAccessible::installUpdateHandler(hear);
        return true;
    }();
    (void)installed;
}

} // namespace forms

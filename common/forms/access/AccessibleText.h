#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace forms {

// What assistive tools read of a single-line box (the text boxes, a combo box's edit field, the
// input box's line): the toolkit's own reading reports each character as a run of attributes of
// its own, zero characters long, and a screen reader that joins the runs loses the last
// character. Here the whole text is one run, as a box that shows one font and colour has.
//
// A box in password form gives its shown characters only, never the text.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit *box);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString &text) override;
    QAccessible::State state() const override;

    // The text interface.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // The editable text interface: edits as typing makes them, within what the box accepts.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QLineEdit *box() const;
    // The text as the box shows it: the password characters in password form.
    QString shown() const;
    void replaceRange(int startOffset, int endOffset, const QString &text);
};

// Installs, once, the reading of single-line boxes above, and this rule for the events assistive
// tools hear: a control without the focus has no caret to report. A handler that empties a box and
// then moves the focus into it would otherwise have its caret move reported first, and a screen
// reader takes that for the focus arriving and then says nothing of the focus move itself.
void installAccessibleText();

// The rule above: whether an event the toolkit raises is passed on to assistive tools.
bool reachesAssistiveTools(const QAccessibleEvent &event);

} // namespace forms

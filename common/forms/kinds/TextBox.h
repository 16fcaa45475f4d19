#pragma once

#include "forms/basics/Appearance.h"
#include "forms/kinds/Control.h"

#include <QLineEdit>
#include <QPlainTextEdit>

class QStyle;

namespace forms {

// The input method of a text box.
enum class ImeMode : int {
    NoControl = 0,
    Disable = 3,  // typing goes straight into the box
};

// The scroll bars of a multi-line text box.
enum class ScrollBars : int {
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Both = 3,
};

// What the two forms of the text box share: the control's widget is the editor itself, and
// BackColor and ForeColor colour the text area.
template <class Editor>
class TextBoxBase : public Editor, public Control {
public:
    QWidget *widget() override { return this; }

protected:
    TextBoxBase(const ControlRow &row, QWidget *parent) : Editor(parent), Control(row) {}
    ColorRoles colorRoles() override { return {QPalette::Base, QPalette::Text, false}; }
};

// A text box. A row with multiLine makes the multi-line form (MultiLineTextBox); both raise the same
// Change and KeyPress.
class TextBox : public TextBoxBase<QLineEdit> {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "TextBox";
    struct Properties {
        Alignment alignment = Alignment::Left;
        BorderStyle borderStyle = BorderStyle::FixedSingle;
        QString passwordChar;               // shown for every character
        ImeMode imeMode = ImeMode::NoControl;
        bool multiLine = false;
        ScrollBars scrollBars = ScrollBars::None;  // multi-line boxes
    };

    // The single-line or the multi-line form, as the row's multiLine says.
    static Control *make(const ControlRow &row, QWidget *parent);

    // The single-line form; it has no scroll bars, whatever the row says.
    TextBox(const ControlRow &row, QWidget *parent);

    // The character shown for every character of the text; empty shows the text itself.
    QString passwordChar() const { return mPasswordChar; }
    void setPasswordChar(const QString &passwordChar);

signals:
    // Whenever the text changes, by typing or by the program.
    void Change();
    // For each character key typed: the key code, which a handler may change (0 swallows the key).
    void KeyPress(short &keyAscii);
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString mPasswordChar;
    QStyle *mPasswordStyle = nullptr;
    ImeMode mImeMode = ImeMode::NoControl;
};

// The multi-line form of the text box: Enter starts a new line, which the text holds as a carriage
// return and a line feed; the words wrap at the right edge unless there is a horizontal scroll bar.
// It shows the scroll bars that ScrollBars names, and no password character.
class MultiLineTextBox : public TextBoxBase<QPlainTextEdit> {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "TextBox";
    using Properties = TextBox::Properties;

    MultiLineTextBox(const ControlRow &row, QWidget *parent);

    // The text, its line breaks as CR LF.
    QString text() const;
    void setText(const QString &text);

signals:
    // As the single-line form raises them.
    void Change();
    void KeyPress(short &keyAscii);
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Text is the box's, with its line breaks as CR LF; the editor's own has them as LF alone.
    using QPlainTextEdit::setPlainText;
    using QPlainTextEdit::toPlainText;

    void followChange(int position, int removed, int added);

    // The text with its line breaks as CR LF, once read: kept in step with the document change
    // by change, so reading a long text after an edit costs nothing.
    mutable QString mText;
    mutable qsizetype mLength = 0;  // the document's characters, a line break counted once
    mutable bool mTextCurrent = false;
};

} // namespace forms

#include "forms/TextBox.h"

#include "core/Program.h"
#include "forms/ClickRule.h"
#include "forms/Label.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>

#include <limits>

namespace forms {

namespace {

// The toolkit's style with the text box's own password character, shown at once for every
// character typed (no last character left readable for a moment).
class PasswordStyle : public QProxyStyle {
public:
    explicit PasswordStyle(QChar passwordChar)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), mPasswordChar(passwordChar)
    {
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mPasswordChar.unicode();
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar mPasswordChar;
};

// The KeyPress of both forms of the text box: a typed character is raised as its key code, which
// the handler may change (the box then gets the new character) or set to 0 (the box gets
// nothing). `passOn` gives a key to the box itself; Enter that the handler left alone leaves a
// single-line box as it is.
template <class Box, class PassOn>
void typeKey(Box *box, QKeyEvent *event, bool singleLine, PassOn passOn)
{
    const QString typed = event->text();
    if (typed.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        passOn(event);
        return;
    }
    const short original = static_cast<short>(typed.at(0).unicode());
    short keyAscii = original;
    emit box->KeyPress(keyAscii);
    if (Program::hasEnded() || !box->isEnabled() || keyAscii == 0) {
        event->accept();
        return;
    }
    if (keyAscii != original) {
        const QChar replacement{char16_t(keyAscii)};
        // A carriage return typed in place of a key starts a new line of a multi-line box.
        const int key = !singleLine && keyAscii == 13 ? int(Qt::Key_Return) : 0;
        QKeyEvent replaced(event->type(), key, event->modifiers(), QString(replacement));
        passOn(&replaced);
        return;
    }
    if (singleLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    passOn(event);
}

} // namespace

Control *TextBox::make(const ControlRow &row, QWidget *parent)
{
    if (row.own<TextBox>().multiLine)
        return new MultiLineTextBox(row, parent);
    return new TextBox(row, parent);
}

TextBox::TextBox(const ControlRow &row, QWidget *parent) : TextBoxBase(row, parent), mImeMode(row.own<TextBox>().imeMode)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
    applyWidgetRow(row);
    // No length limit: the toolkit's own would cut a long paste at 32,767 characters unseen.
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(toQtAlignment(row.own<TextBox>().alignment, Qt::AlignVCenter));
    setFrame(row.own<TextBox>().borderStyle != BorderStyle::None);
    setPasswordChar(row.own<TextBox>().passwordChar);
    setText(row.caption);
    ClickRule::attach(this, [this] { emit Click(); });
}

void TextBox::setPasswordChar(const QString &passwordChar)
{
    mPasswordChar = passwordChar.left(1);
    QStyle *previous = mPasswordStyle;
    mPasswordStyle = nullptr;
    if (mPasswordChar.isEmpty()) {
        setEchoMode(QLineEdit::Normal);
        if (previous)
            setStyle(nullptr);
    } else {
        mPasswordStyle = new PasswordStyle(mPasswordChar.at(0));
        mPasswordStyle->setParent(this);
        setStyle(mPasswordStyle);
        setEchoMode(QLineEdit::Password);
    }
    delete previous;
    // Typing goes straight into the box, never through an input method. The toolkit
    // sets the input method anew with every echo mode.
    if (mImeMode == ImeMode::Disable)
        setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    typeKey(this, event, true, [this](QKeyEvent *key) { QLineEdit::keyPressEvent(key); });
}

MultiLineTextBox::MultiLineTextBox(const ControlRow &row, QWidget *parent) : TextBoxBase(row, parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        mTextCurrent = false;
        emit Change();
    });
    applyWidgetRow(row);
    // Tab moves the focus on, as in every other control of the form.
    setTabChangesFocus(true);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(toQtAlignment(row.own<TextBox>().alignment, Qt::AlignTop));
    document()->setDefaultTextOption(option);
    if (row.own<TextBox>().borderStyle == BorderStyle::None)
        setFrameStyle(QFrame::NoFrame);
    const int bars = row.own<TextBox>().scrollBars;
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Without a horizontal scroll bar the words wrap at the right edge.
    setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    if (row.own<TextBox>().imeMode == ImeMode::Disable)
        setAttribute(Qt::WA_InputMethodEnabled, false);
    setText(row.caption);
    ClickRule::attach(viewport(), [this] { emit Click(); });
}

QString MultiLineTextBox::text() const
{
    // Kept from one edit to the next: reading a long text again costs nothing.
    if (!mTextCurrent) {
        // The raw text: the plain one would turn no-break spaces into spaces and line separators
        // into line breaks. Lines are separated by the paragraph separator.
        const QString raw = document()->toRawText();
        mText = QString(raw.size() + raw.count(QChar::ParagraphSeparator), Qt::Uninitialized);
        QChar *out = mText.data();
        for (const QChar c : raw) {
            if (c == QChar::ParagraphSeparator) {
                *out++ = QLatin1Char('\r');
                *out++ = QLatin1Char('\n');
            } else {
                *out++ = c;
            }
        }
        mTextCurrent = true;
    }
    return mText;
}

void MultiLineTextBox::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(plain);
}

void MultiLineTextBox::keyPressEvent(QKeyEvent *event)
{
    typeKey(this, event, false, [this](QKeyEvent *key) { QPlainTextEdit::keyPressEvent(key); });
}

} // namespace forms

#include "forms/kinds/TextBox.h"

#include "core/Program.h"
#include "forms/kinds/ClickRule.h"
#include "forms/kinds/Label.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace forms {

namespace {

// The document's raw text with each paragraph separator as CR LF, copied a line at a time.
QString withLineBreaks(QStringView raw)
{
    const qsizetype breaks = raw.count(QChar::ParagraphSeparator);
    QString text(raw.size() + breaks, Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype from = 0;
    for (qsizetype at; (at = raw.indexOf(QChar::ParagraphSeparator, from)) >= 0; from = at + 1) {
        out = std::copy(raw.begin() + from, raw.begin() + at, out);
        *out++ = QLatin1Char('\r');
        *out++ = QLatin1Char('\n');
    }
    std::copy(raw.begin() + from, raw.end(), out);
    return text;
}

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
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineTextBox::followChange);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::Change);
    applyWidgetRow(row);
    // Tab moves the focus on, as in every other control of the form.
    setTabChangesFocus(true);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(toQtAlignment(row.own<TextBox>().alignment, Qt::AlignTop));
    document()->setDefaultTextOption(option);
    if (row.own<TextBox>().borderStyle == BorderStyle::None)
        setFrameStyle(QFrame::NoFrame);
    const ScrollBars bars = row.own<TextBox>().scrollBars;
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
    if (!mTextCurrent) {
        // The raw text: the plain one would turn no-break spaces into spaces and line separators
        // into line breaks.
        const QString raw = document()->toRawText();
        mText = withLineBreaks(raw);
        mLength = raw.size();
        mTextCurrent = true;
    }
    return mText;
}

// The document has changed from `position` on, and `added` characters stand there now. Only that
// stretch of the text is taken anew; what gave way follows from the lengths, since the counts the
// document reports may take in its closing separator, or more than changed.
void MultiLineTextBox::followChange(int position, int, int added)
{
    if (!mTextCurrent)
        return;  // read whole when it is next asked for
    QTextDocument *const doc = document();
    const qsizetype length = doc->characterCount() - 1;  // without the document's closing separator
    const qsizetype taken = std::clamp<qsizetype>(added, 0, length - position);
    const qsizetype given = mLength - length + taken;
    if (position < 0 || position > length || given < 0) {
        mTextCurrent = false;
        return;
    }
    // Every line break before the change is two characters of the text.
    const qsizetype from = position + doc->findBlock(position).blockNumber();
    qsizetype to = from;
    for (qsizetype i = 0; i < given && to < mText.size(); ++i)
        to += to + 1 < mText.size() && mText.at(to) == QLatin1Char('\r') && mText.at(to + 1) == QLatin1Char('\n') ? 2 : 1;
    QTextCursor stretch(doc);
    stretch.setPosition(position);
    stretch.setPosition(int(position + taken), QTextCursor::KeepAnchor);
    mText.replace(from, to - from, withLineBreaks(stretch.selectedText()));
    mLength = length;
    // A change that does not add up is read afresh.
    if (mText.size() != length + doc->blockCount() - 1)
        mTextCurrent = false;
}

void MultiLineTextBox::setText(const QString &text)
{
    mTextCurrent = false;  // a whole new text: read when it is asked for, not while it is set
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(plain);
}

void MultiLineTextBox::keyPressEvent(QKeyEvent *event)
{
    const auto passOn = [this](QKeyEvent *key) { QPlainTextEdit::keyPressEvent(key); };
    // Shift+Enter starts a new line like Enter: the toolkit would put a line separator (U+2028)
    // into the text, one character that the text's line breaks do not know.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        typeKey(this, &plain, false, passOn);
        event->setAccepted(plain.isAccepted());
        return;
    }
    typeKey(this, event, false, passOn);
}

} // namespace forms

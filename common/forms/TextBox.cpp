#include "forms/TextBox.h"

#include "forms/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>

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

} // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

void TextBox::applyOwn(const ControlRow &row)
{
    switch (row.props.alignment) {
    case 1: setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    case 2: setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    default: setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    }
    setFrame(row.props.borderStyle.value_or(1) != 0);
    mImeMode = row.props.imeMode;
    setPasswordChar(row.props.passwordChar);
    setText(row.caption);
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
    // IME mode 3: typing goes straight into the box, never through an input method. The toolkit
    // sets the input method anew with every echo mode.
    if (mImeMode == 3)
        setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TextBox::setColors(std::optional<OleColor> back, std::optional<OleColor> fore)
{
    QPalette palette = this->palette();
    if (back)
        palette.setColor(QPalette::Base, toQColor(*back));
    if (fore)
        palette.setColor(QPalette::Text, toQColor(*fore));
    setPalette(palette);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const short original = static_cast<short>(typed.at(0).unicode());
    short keyAscii = original;
    emit KeyPress(keyAscii);
    if (Application::hasEnded() || !isEnabled()) {
        event->accept();
        return;
    }
    if (keyAscii == 0) {
        event->accept();
        return;
    }
    if (keyAscii != original) {
        // The handler replaced the key: the text box gets the new character instead.
        QKeyEvent replaced(event->type(), 0, event->modifiers(), QString(QChar(char16_t(keyAscii))));
        QLineEdit::keyPressEvent(&replaced);
        return;
    }
    // Enter leaves a single-line box as it is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (mClicks.isClick(event, this))
        emit Click();
}

} // namespace forms

#pragma once

#include "forms/ClickRule.h"
#include "forms/Control.h"

#include <QLineEdit>

class QStyle;

namespace forms {

// A single-line text box.
class TextBox : public QLineEdit, public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent);

    QWidget *widget() override { return this; }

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
    void applyOwn(const ControlRow &row) override;
    void setColors(std::optional<OleColor> back, std::optional<OleColor> fore) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString mPasswordChar;
    QStyle *mPasswordStyle = nullptr;
    int mImeMode = 0;
    ClickRule mClicks;
};

} // namespace forms

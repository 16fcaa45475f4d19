#pragma once

#include "forms/ClickRule.h"
#include "forms/Control.h"

#include <QLabel>

namespace forms {

// A label: a caption, with an optional single-line border, back colour and alignment.
class Label : public QLabel, public Control {
    Q_OBJECT
public:
    explicit Label(QWidget *parent);

    QWidget *widget() override { return this; }
    bool takesFocus() const override { return false; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

signals:
    void Click();
    void DblClick();

protected:
    void applyOwn(const ControlRow &row) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    ClickRule mClicks;
};

} // namespace forms

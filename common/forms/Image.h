#pragma once

#include "forms/ClickRule.h"
#include "forms/Control.h"
#include "files/Picture.h"

#include <QWidget>

namespace forms {

// An image control: without Stretch it takes the size of the picture it is given; with Stretch
// the picture is scaled to the control's own size. Without a picture it shows nothing (the container
// shows through).
class Image : public QWidget, public Control {
    Q_OBJECT
public:
    explicit Image(QWidget *parent);

    QWidget *widget() override { return this; }
    bool takesFocus() const override { return false; }

    const Picture &picture() const { return mPicture; }
    void setPicture(const Picture &picture);

    bool stretch() const { return mStretch; }
    void setStretch(bool stretch);

signals:
    void Click();
    void DblClick();

protected:
    void applyOwn(const ControlRow &row) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Picture mPicture;
    ClickRule mClicks;
    bool mStretch = false;
};

} // namespace forms

#pragma once

#include "files/Picture.h"
#include "forms/kinds/Control.h"

#include <QWidget>

namespace forms {

// An image control: without Stretch it takes the size of the picture it is given; with Stretch
// the picture is scaled to the control's own size. Without a picture it shows nothing (the container
// shows through).
class Image : public QWidget, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "Image";
    struct Properties {
        QString picture;        // a picture of the deliverable's own (a resource path)
        bool stretch = false;   // the picture is scaled to the control
    };

    Image(const ControlRow &row, QWidget *parent);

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
    void paintEvent(QPaintEvent *event) override;
    QString shownName() const override { return mPicture.fileName(); }

private:
    Picture mPicture;
    bool mStretch = false;
};

} // namespace forms

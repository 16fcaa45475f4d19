/*
 * Holds a picture and paints it from the top left corner at its own size, or scaled to the whole
 * widget under Stretch. Layout rows and callers both hand pictures to setPicture, and the setters
 * ask for a repaint. Mouse releases go through mClicks, which decides whether Click is emitted.
 */
#include "forms/Image.h"

#include "forms/RuntimeError.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

Image::Image(QWidget *parent) : QWidget(parent) {}

void Image::setPicture(const Picture &picture)
{
    mPicture = picture;
    // Without Stretch the control takes the picture's size.
    if (!mStretch && !picture.isNull())
        resize(picture.size());
    update();
}

void Image::setStretch(bool stretch)
{
    mStretch = stretch;
    update();
}

void Image::applyOwn(const ControlRow &row)
{
    // Set before the picture: setPicture reads this flag, and with Stretch on it must not resize
    // the control to the picture.
    mStretch = row.props.stretch;
    if (!row.props.picture.isEmpty()) {
        try {
            setPicture(Picture::fromFile(row.props.picture));
        } catch (const RuntimeError &error) {
            // The deliverable's own picture is built in; without it the image stays empty.
            qWarning("%s", error.what());
        }
    }
}

void Image::paintEvent(QPaintEvent *)
{
    if (mPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (mStretch)
        painter.drawImage(rect(), mPicture.image());
    else
        painter.drawImage(QPoint(0, 0), mPicture.image());
}

void Image::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (mClicks.isClick(event, this))
        emit Click();
}

void Image::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    mClicks.doubleClicked();
    emit DblClick();
}

} // namespace forms

#include "forms/kinds/Image.h"

#include "forms/kinds/ClickRule.h"

#include <QPainter>

namespace forms {

Image::Image(const ControlRow &row, QWidget *parent) : QWidget(parent), Control(row), mStretch(row.own<Image>().stretch)
{
    applyWidgetRow(row);
    if (const QString &picture = row.own<Image>().picture; !picture.isEmpty())
        setPicture(Picture::builtIn(picture));
    ClickRule::attach(this, [this] { emit Click(); }, [this] { emit DblClick(); });
}

void Image::setPicture(const Picture &picture)
{
    mPicture = picture;
    // Without Stretch the control takes the picture's size.
    if (!mStretch && !picture.isNull())
        resize(picture.size());
    update();
    updateAccessibleName();
}

void Image::setStretch(bool stretch)
{
    mStretch = stretch;
    update();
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

} // namespace forms

#include "forms/Label.h"

#include <QMouseEvent>

namespace forms {

Label::Label(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // An opaque label in the button face colour, as the runtime's default.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(SystemColor::ButtonFace));
    palette.setColor(QPalette::WindowText, toQColor(SystemColor::ButtonText));
    setPalette(palette);
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName(caption);
}

void Label::applyOwn(const ControlRow &row)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (row.props.alignment == 1)
        horizontal = Qt::AlignRight;
    else if (row.props.alignment == 2)
        horizontal = Qt::AlignHCenter;
    setAlignment(horizontal | Qt::AlignTop);
    if (row.props.borderStyle.value_or(0) == 1) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        // The text starts just inside the border; the toolkit's own indent for framed labels
        // (half an "x") would push a large font below the bottom edge.
        setIndent(0);
    }
    setCaption(row.caption);
    // A label is drawn on its container, beneath every control that has a window of its own
    // (a text box it overlaps stays whole).
    lower();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (mClicks.isClick(event, this))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    mClicks.doubleClicked();
    emit DblClick();
}

} // namespace forms

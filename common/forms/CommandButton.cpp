#include "forms/CommandButton.h"

namespace forms {

CommandButton::CommandButton(const ControlRow &row, QWidget *parent)
    : QPushButton(parent), Control(row), mStyle(row.props.style), mDefault(row.props.isDefault),
      mCancel(row.props.isCancel)
{
    // A focused button takes Enter as a click, as it does in a dialog.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
    applyWidgetRow(row);
    setCaption(row.caption);
    if (!row.props.picture.isEmpty())
        setPicture(Picture::builtIn(row.props.picture));
}

void CommandButton::setCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName(caption);
}

void CommandButton::setPicture(const Picture &picture)
{
    mPicture = picture;
    // Only the graphical style shows a picture; the toolkit greys it when the button is disabled.
    if (mStyle == ButtonStyle::Graphical) {
        setIcon(picture.icon());
        setIconSize(picture.isNull() ? QSize() : picture.iconSize());
    }
    updateAccessibleName(text());
}

} // namespace forms

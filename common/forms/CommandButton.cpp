#include "forms/CommandButton.h"

#include "forms/RuntimeError.h"

namespace forms {

CommandButton::CommandButton(QWidget *parent) : QPushButton(parent)
{
    // A focused button takes Enter as a click, as it does in a dialog.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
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
    if (mStyle == 1) {
        setIcon(picture.icon());
        setIconSize(picture.isNull() ? QSize() : picture.iconSize());
    }
    updateAccessibleName(text());
}

void CommandButton::applyOwn(const ControlRow &row)
{
    mStyle = row.props.style;
    mDefault = row.props.isDefault;
    mCancel = row.props.isCancel;
    setCaption(row.caption);
    if (!row.props.picture.isEmpty()) {
        try {
            setPicture(Picture::fromFile(row.props.picture));
        } catch (const RuntimeError &error) {
            // The deliverable's own picture is built in; without it the button still works.
            qWarning("%s", error.what());
        }
    }
}

void CommandButton::setColors(std::optional<OleColor> back, std::optional<OleColor> fore)
{
    QPalette palette = this->palette();
    if (back)
        palette.setColor(QPalette::Button, toQColor(*back));
    if (fore)
        palette.setColor(QPalette::ButtonText, toQColor(*fore));
    setPalette(palette);
}

} // namespace forms

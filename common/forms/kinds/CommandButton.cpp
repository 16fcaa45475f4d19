#include "forms/kinds/CommandButton.h"

#include "forms/access/Announcer.h"

namespace forms {

CommandButton::CommandButton(const ControlRow &row, QWidget *parent)
    : QPushButton(parent), Control(row), mStyle(row.own<CommandButton>().style),
      mDefault(row.own<CommandButton>().isDefault), mCancel(row.own<CommandButton>().isCancel)
{
    // A focused button takes Enter as a click, as it does in a dialog.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
    applyWidgetRow(row);
    setCaption(row.caption);
    if (const QString &picture = row.own<CommandButton>().picture; !picture.isEmpty())
        setPicture(Picture::builtIn(picture));
}

void CommandButton::setCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName(caption);
    // A caption a handler sets is a result, like a label's.
    Announcer::shown(this, caption);
}

void CommandButton::setPicture(const Picture &picture)
{
    mPicture = picture;
    // Only the graphical style shows a picture; the toolkit greys it when the button is disabled.
    if (mStyle == ButtonStyle::Graphical) {
        setIcon(picture.icon());
        setIconSize(picture.isNull() ? QSize() : picture.size());
    }
    updateAccessibleName(text());
}

} // namespace forms

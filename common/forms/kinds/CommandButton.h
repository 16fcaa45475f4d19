#pragma once

#include "files/Picture.h"
#include "forms/kinds/Control.h"

#include <QPushButton>

namespace forms {

// The style of a command button.
enum class ButtonStyle : int {
    Standard = 0,
    Graphical = 1,  // shows its picture
};

// A command button; the graphical style shows its picture, and its tip text names the action.
class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "CommandButton";
    struct Properties {
        ButtonStyle style = ButtonStyle::Standard;
        QString picture;          // a picture of the deliverable's own (a resource path)
        bool isDefault = false;   // Enter elsewhere on the form clicks it
        bool isCancel = false;    // Esc on the form clicks it
    };

    CommandButton(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    const Picture &picture() const { return mPicture; }
    void setPicture(const Picture &picture);

    // A caption a handler sets is a result, like a label's.
    Access access() const override
    {
        return {.tellsCaption = true, .defaultButton = mDefault, .cancelButton = mCancel};
    }
    void pressedByFormKey() override { click(); }

signals:
    // Raised by a mouse click and by the keyboard (Space, or Enter while it holds the focus).
    void Click();

protected:
    ColorRoles colorRoles() override { return {QPalette::Button, QPalette::ButtonText, false}; }

private:
    // Caption is the button's; the toolkit's own would skip its accessible name.
    using QPushButton::setText;

    Picture mPicture;
    ButtonStyle mStyle = ButtonStyle::Standard;
    bool mDefault = false;
    bool mCancel = false;
};

} // namespace forms

#pragma once

#include "files/Picture.h"
#include "forms/Control.h"

#include <QPushButton>

namespace forms {

// A command button; Style 1 (graphical) shows its picture, and its tip text names the action.
class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "CommandButton";
    static constexpr PropertySet kProperties =
        kWidgetProperties | propertySet(&Props::style, &Props::picture, &Props::isDefault, &Props::isCancel);

    CommandButton(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    const Picture &picture() const { return mPicture; }
    void setPicture(const Picture &picture);

    bool isDefaultButton() const { return mDefault; }
    bool isCancelButton() const { return mCancel; }

signals:
    // Raised by a mouse click and by the keyboard (Space, or Enter while it holds the focus).
    void Click();

protected:
    ColorRoles colorRoles() override { return {QPalette::Button, QPalette::ButtonText, false}; }

private:
    Picture mPicture;
    int mStyle = ButtonStyle::Standard;
    bool mDefault = false;
    bool mCancel = false;
};

} // namespace forms

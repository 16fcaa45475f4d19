#pragma once

#include "forms/Control.h"
#include "files/Picture.h"

#include <QPushButton>

namespace forms {

// A command button; Style 1 (graphical) shows its picture, and its tip text names the action.
class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    explicit CommandButton(QWidget *parent);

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
    void applyOwn(const ControlRow &row) override;
    void setColors(std::optional<OleColor> back, std::optional<OleColor> fore) override;

private:
    Picture mPicture;
    int mStyle = 0;
    bool mDefault = false;
    bool mCancel = false;
};

} // namespace forms

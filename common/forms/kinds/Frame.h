#pragma once

#include "forms/kinds/Control.h"

#include <QGroupBox>

namespace forms {

// A frame: a captioned border that holds controls. Its option buttons form one group, apart from
// the option buttons of any other frame.
class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "Frame";

    Frame(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }
    bool takesFocus() const override { return false; }
    QWidget *containerWidget() override { return this; }

    QString caption() const { return title(); }
    void setCaption(const QString &caption);

private:
    // Caption is the frame's; the toolkit's own would skip its accessible name.
    using QGroupBox::setTitle;
};

} // namespace forms

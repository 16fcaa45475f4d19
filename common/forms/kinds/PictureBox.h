#pragma once

#include "forms/basics/Appearance.h"
#include "forms/kinds/Control.h"
#include "forms/basics/DrawingSurface.h"

namespace forms {

// A picture box: a drawing surface in a sunken border (BorderStyle 1, the default; 0 none), with
// its draw width, colours and background picture from the layout row. It takes the focus.
class PictureBox : public DrawingSurface, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "PictureBox";
    struct Properties {
        BorderStyle borderStyle = BorderStyle::FixedSingle;
        int drawWidth = 1;        // in pixels
        QString picture;          // a picture of the deliverable's own (a resource path)
        bool autoRedraw = false;
    };

    PictureBox(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }

protected:
    void setColors(std::optional<OleColor> back, std::optional<OleColor> fore) override;
    QString shownName() const override;
    void pictureChanged() override { updateAccessibleName(); }
};

} // namespace forms

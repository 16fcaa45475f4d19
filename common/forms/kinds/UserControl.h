#pragma once

#include "forms/kinds/Control.h"
#include "forms/hosting/LayoutHost.h"

#include <QWidget>

namespace forms {

// A user control: a layout of its own (its row gives its background; its controls and timers)
// placed inside a host's form as a child widget, not a window. It is sized in twips by the row
// that places it and goes with its host. A user control class derives from this, gives its table as
// `static const forms::Layout &layout()` and wires its handlers in its constructor, as a form does;
// with a constructor (const ControlRow &, QWidget *parent) a host's layout places it as
// `kind<TheUserControl>`; its own row is named `userControlRow`.
class UserControl : public QWidget, public Control, public LayoutHost {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "UserControl";
    // What the user control's own row sets.
    struct OwnProperties {
        std::optional<FontSpec> font;       // none: the host's font
        std::optional<OleColor> backColor;  // none: the button face
        std::optional<OleColor> foreColor;  // none: the button text
    };

    // Placed by a row of the host's layout.
    UserControl(const Layout &layout, const ControlRow &placement, QWidget *parent);
    // Placed at the top-left corner of `parent`, at the size its own row gives.
    UserControl(const Layout &layout, QWidget *parent);

    QWidget *widget() override { return this; }
    bool takesFocus() const override { return false; }
};

// Names the user control's own row, the first of its layout.
inline constexpr OwnRowTag<UserControl> userControlRow{};

} // namespace forms

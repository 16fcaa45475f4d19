#pragma once

#include "forms/Layout.h"

#include <QString>

class QWidget;

namespace forms {

class Form;

// What every control of a layout has: its name, its tab index, and the common properties of its
// row. A control kind is a Qt widget that also derives from this and raises its events as signals.
class Control {
public:
    virtual ~Control() = default;

    virtual QWidget *widget() = 0;
    const QWidget *widget() const { return const_cast<Control *>(this)->widget(); }

    const QString &name() const { return mName; }
    int tabIndex() const { return mTabIndex; }

    // Whether the kind can hold the keyboard focus at all (labels, frames and images cannot).
    virtual bool takesFocus() const { return true; }

    // The widget that a frame's controls are placed in; null for kinds that hold no controls.
    virtual QWidget *containerWidget() { return nullptr; }

    // Gives the control the focus; a disabled or hidden control refuses with a runtime error.
    void setFocusOrFail();

    // Place, size, font, colours, tip text, enabled, visible, then the kind's own properties.
    void apply(const ControlRow &row);

protected:
    virtual void applyOwn(const ControlRow &row) = 0;

    // MousePointer, with the MouseIcon for the custom pointer (99).
    void applyMousePointer(int mousePointer, const QString &mouseIcon);

    // The palette roles that BackColor and ForeColor set on this kind.
    virtual void setColors(std::optional<OleColor> back, std::optional<OleColor> fore);

    // What assistive tools announce: the caption, or the tip text where no caption shows.
    void updateAccessibleName(const QString &caption);

private:
    QString mName;
    int mTabIndex = -1;
};

} // namespace forms

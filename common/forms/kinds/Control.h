#pragma once

#include "forms/access/Access.h"
#include "forms/hosting/Layout.h"

#include <QPalette>
#include <QString>
#include <vector>

class QWidget;

namespace forms {

class LayoutHost;

// What every control of a layout has: its name and its tab index. A control kind is made from its
// layout row (see ControlKindInfo) and raises its events as signals: most kinds are a Qt widget
// that also derives from this; the kinds without a widget of their own (timers, ...) are plain
// QObjects, and their widget() is null. A kind declares what assistive tools are told of it
// (its role, whether its caption names others, whether it is a default or cancel button) in
// access(); the runtime asks that and knows no kind by name.
class Control : public DeclaresAccess {
public:
    // What the kind's rows set beyond the widget properties; a kind with properties of its own
    // declares its own struct of this name beside its class.
    struct Properties {};

    ~Control() override = default;

    virtual QWidget *widget() { return nullptr; }
    const QWidget *widget() const { return const_cast<Control *>(this)->widget(); }

    const QString &name() const { return mName; }
    int tabIndex() const { return mTabIndex; }

    // Whether the kind can hold the keyboard focus at all (labels, frames and images cannot).
    virtual bool takesFocus() const { return widget() != nullptr; }

    // The widget that a frame's controls are placed in; null for kinds that hold no controls.
    virtual QWidget *containerWidget() { return nullptr; }

    // Gives the control the focus; a disabled or hidden control refuses with a runtime error.
    void setFocusOrFail();

    // Once every control of the host's layout is made: a control that refers to another by name
    // (a grid to its data control) finds it here, through host.control<T>(name).
    virtual void bind(const LayoutHost &host) { (void)host; }

    // The widget that assistive tools know the control by (see AccessibleNames.h): its own, or
    // the part that stands for it.
    virtual QWidget *accessibleWidget() { return widget(); }
    // The labels whose words name the control, in reading order (see AccessibleNames.h).
    const std::vector<const Control *> &namedBy() const { return mNamedBy; }

    // What the kind tells assistive tools of itself; by default, what the toolkit makes of its widget.
    Access access() const override { return {}; }

    // The caption it shows, empty for a kind without one.
    const QString &shownCaption() const { return mCaption; }

    // The form's Enter (for a default button) or Esc (for a cancel button) clicks it.
    virtual void pressedByFormKey() {}

protected:
    explicit Control(const ControlRow &row);

    // For kinds with a widget, from their constructor once the widget stands: place, size, font,
    // colours, tip text, enabled, visible and mouse pointer of the row.
    void applyWidgetRow(const ControlRow &row);

    // The palette roles that BackColor and ForeColor set on this kind; whether a back colour
    // fills the widget's background.
    struct ColorRoles {
        QPalette::ColorRole back;
        QPalette::ColorRole fore;
        bool fillsBackground;
    };
    virtual ColorRoles colorRoles();
    // BackColor and ForeColor where the row gives them; through colorRoles() unless a kind
    // keeps its colours itself (drawing surfaces).
    virtual void setColors(std::optional<OleColor> back, std::optional<OleColor> fore);

    // A kind that shows a caption shows each new one through this: the accessible name anew,
    // and, where its access tells captions, the caption heard as a result (see Announcer.h).
    void showCaption(const QString &caption);
    // The accessible name anew (the rule is in AccessibleNames.h), for a kind whose name changes
    // with what it shows.
    void updateAccessibleName();
    // What the control shows, where that names it (a picture's file, a grid's table).
    virtual QString shownName() const { return {}; }

private:
    friend void nameFromLayout(const std::vector<Control *> &controls, const QString &formCaption);

    // MousePointer, with the MouseIcon for the custom pointer.
    void applyMousePointer(MousePointer mousePointer, const QString &mouseIcon);

    QString mName;
    int mTabIndex = -1;
    bool mHasCaption = false;
    QString mCaption;
    std::vector<const Control *> mNamedBy;
    // The controls whose names are made of this one's caption: renamed as it changes.
    std::vector<Control *> mNaming;
    QString mFormCaption;  // the name of a focus taker that no label names
    QString mPlace;        // among the boxes that one label names
};

// Sets one palette colour role of a widget, where a colour is given.
void setPaletteColor(QWidget *widget, QPalette::ColorRole role, std::optional<OleColor> color);

} // namespace forms

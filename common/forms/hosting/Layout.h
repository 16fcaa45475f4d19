#pragma once

#include "forms/basics/Colors.h"
#include "forms/basics/Fonts.h"
#include "forms/basics/MousePointer.h"

#include <QString>
#include <QWidget>
#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace forms {

class Control;
struct ControlRow;

// What every kind with a widget of its own reads from its row, before the properties of its own.
// Every member has the runtime's default; a row sets the few it needs, in this order (designated
// initialisers).
struct WidgetProperties {
    std::optional<FontSpec> font;       // none: the form's font
    int tabIndex = -1;                  // -1: takes no part in the tab order
    std::optional<OleColor> backColor;  // none: the kind's default
    std::optional<OleColor> foreColor;  // none: the kind's default
    QString toolTipText;
    bool enabled = true;
    bool visible = true;
    QString container;                  // the frame that holds the control; empty: the form
    MousePointer mousePointer = MousePointer::Default;  // MousePointer::Custom: the mouse icon
    QString mouseIcon;                  // a cursor picture of the deliverable's own
};

// A layout that the runtime cannot build: a control or container that the layout lacks, a row
// of a kind that no row places. Thrown when the form is built, naming the control.
class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A control kind: its name and the factory that makes a control from its row, under the given
// parent (the form's client area, a frame, a user control). A kind that layouts do not place
// (a control library's control, placed by its host) has no factory.
using ControlFactory = Control *(*)(const ControlRow &row, QWidget *parent);
struct ControlKindInfo {
    const char *name;
    ControlFactory make;
};

// A kind K declares `static constexpr const char *kKindName`, its row's own properties as
// `struct Properties` (Control's empty one where it has none) and a constructor
// K(const ControlRow &, QWidget *parent), or a static `make` of the same shape where the row
// chooses between classes.
template <class K>
Control *makeControl(const ControlRow &row, QWidget *parent)
{
    if constexpr (requires { K::make(row, parent); })
        return K::make(row, parent);
    else
        return new K(row, parent);
}

// The factory of a kind that layouts place; none for one that only its host places.
template <class K>
constexpr ControlFactory factoryOf()
{
    if constexpr (requires(const ControlRow &row, QWidget *parent) { K::make(row, parent); }
                  || std::constructible_from<K, const ControlRow &, QWidget *>)
        return &makeControl<K>;
    else
        return nullptr;
}

template <class K>
inline constexpr ControlKindInfo kindInfo{K::kKindName, factoryOf<K>()};

// `kind<CommandButton>` names the kind in a layout row; its type tells the row which properties
// the kind reads.
template <class K>
struct KindTag {};
template <class K>
inline constexpr KindTag<K> kind{};

// A kind with a widget of its own: its row takes the widget properties, then its own.
template <class K>
concept WidgetKind = std::derived_from<K, QWidget>;

// One row of a layout table: name, kind, Left, Top, Width x Height in twips, caption or text; then
// for a kind with a widget the widget properties and the kind's own, for a kind without one only
// its own. A property that the kind does not read is not a member of what the row takes there, so
// the row does not compile:
//     {"txtName", kind<TextBox>, 480, 600, 975, 375, "", {.font = song(14.25), .tabIndex = 2},
//      {.alignment = Alignment::Center}},
//     {"Timer1", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 1000}},
struct ControlRow {
    template <WidgetKind K>
    ControlRow(QString name, KindTag<K>, int left, int top, int width, int height, QString caption,
               WidgetProperties widget = {}, typename K::Properties own = {})
        : ControlRow(std::move(name), &kindInfo<K>, left, top, width, height, std::move(caption), std::move(own))
    {
        container = widget.container;
        this->widget = std::move(widget);
    }

    template <class K>
        requires(!WidgetKind<K>)
    ControlRow(QString name, KindTag<K>, int left, int top, int width, int height, QString caption,
               typename K::Properties own = {})
        : ControlRow(std::move(name), &kindInfo<K>, left, top, width, height, std::move(caption), own)
    {
        // A menu item names the menu that lists it.
        if constexpr (requires { own.container; })
            container = own.container;
    }

    QString name;
    const ControlKindInfo *kind;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString caption;
    // The frame (or the menu) that holds the control; empty: the host itself.
    QString container;
    // The widget properties; for a kind without a widget, their defaults.
    WidgetProperties widget;

    // The properties of the kind's own, as its row gave them.
    template <class K>
    const typename K::Properties &own() const
    {
        using Own = typename K::Properties;
        if (*mOwnType != typeid(Own))
            notOwnedBy(K::kKindName);
        return *static_cast<const Own *>(mOwn.get());
    }

private:
    template <class Own>
    ControlRow(QString name, const ControlKindInfo *kind, int left, int top, int width, int height, QString caption,
               Own own)
        : name(std::move(name)), kind(kind), left(left), top(top), width(width), height(height),
          caption(std::move(caption)), mOwn(std::make_shared<const Own>(std::move(own))), mOwnType(&typeid(Own))
    {
    }

    [[noreturn]] void notOwnedBy(const char *kindName) const;

    std::shared_ptr<const void> mOwn;
    const std::type_info *mOwnType;
};

// `formRow` (forms/hosting/Form.h) and `userControlRow` (forms/kinds/UserControl.h) name the layout's own row;
// its type tells the row which properties the host reads.
template <class Host>
struct OwnRowTag {};

// The layout's own row: the form's or the user control's name, Left, Top, Width x Height (the
// client area), caption, and the properties that the host reads from it (`Host::OwnProperties`).
struct OwnRow {
    template <class Host>
    OwnRow(QString name, OwnRowTag<Host>, int left, int top, int width, int height, QString caption,
           typename Host::OwnProperties own = {})
        : name(std::move(name)), left(left), top(top), width(width), height(height), caption(std::move(caption)),
          mOwn(std::make_shared<const typename Host::OwnProperties>(std::move(own))),
          mOwnType(&typeid(typename Host::OwnProperties))
    {
    }

    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString caption;

    // What the host reads from its row; a form's layout placed as a user control's (or the
    // other way round) is a layout error.
    template <class Host>
    const typename Host::OwnProperties &own() const
    {
        using Own = typename Host::OwnProperties;
        if (*mOwnType != typeid(Own))
            notOwnedBy(Host::kKindName);
        return *static_cast<const Own *>(mOwn.get());
    }

private:
    [[noreturn]] void notOwnedBy(const char *hostName) const;

    std::shared_ptr<const void> mOwn;
    const std::type_info *mOwnType;
};

// A layout: its own row (Width x Height give the client area), then its controls.
struct Layout {
    OwnRow form;
    std::vector<ControlRow> controls;
};

} // namespace forms

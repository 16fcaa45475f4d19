#pragma once

#include "forms/Colors.h"
#include "forms/Fonts.h"
#include "forms/MousePointer.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

class QMetaObject;
class QWidget;

namespace forms {

class Control;
struct ControlRow;

// Text alignment of labels and text boxes.
enum class Alignment { Left = 0, Right = 1, Center = 2 };

// Border of labels, text boxes and picture boxes.
enum class BorderStyle { None = 0, FixedSingle = 1 };

// The style of a command button.
namespace ButtonStyle {
inline constexpr int Standard = 0;
inline constexpr int Graphical = 1;  // shows its picture
} // namespace ButtonStyle

// The style of a combo box.
namespace ComboStyle {
inline constexpr int DropDown = 0;      // an edit field with a drop-down list
inline constexpr int Simple = 1;        // an edit field with its list always shown
inline constexpr int DropDownList = 2;  // a drop-down list only
} // namespace ComboStyle

// Where a form opens.
namespace StartUpPosition {
inline constexpr int Manual = 0;          // at the Left, Top of its row
inline constexpr int CenterScreen = 2;
inline constexpr int WindowsDefault = 3;  // placed by the window system
} // namespace StartUpPosition

// The input method of a text box.
namespace ImeMode {
inline constexpr int NoControl = 0;
inline constexpr int Disable = 3;  // typing goes straight into the box
} // namespace ImeMode

// The scroll bars of a multi-line text box.
namespace ScrollBars {
inline constexpr int None = 0;
inline constexpr int Horizontal = 1;
inline constexpr int Vertical = 2;
inline constexpr int Both = 3;
} // namespace ScrollBars

// The design-time settings of a data control (data/DataControl.h): what it opens, and the cursor,
// lock and time-out settings it keeps.
struct DataSettings {
    QString connectionString;
    int commandType = 8;            // 1 a command text, 2 a table's name, 8 unknown (read as a text)
    QString recordSource;
    QString userName;
    QString password;
    QString dataSourceName;
    int cursorLocation = 3;         // 3 client side
    int cursorType = 3;             // 3 static
    int lockType = 3;               // 3 optimistic
    int mode = 0;                   // connect mode not specified
    int isolationLevel = -1;        // unspecified
    int connectionTimeout = 15;     // seconds
    int commandTimeout = 30;        // seconds
    int cacheSize = 50;             // rows
    int maxRecords = 0;             // 0: no limit
    int bofAction = 0;
    int eofAction = 0;

    bool operator==(const DataSettings &) const = default;
};

// The properties of a layout row beyond place, size and caption. Every member has the runtime's
// default; a row sets the few it needs, in this order (designated initialisers). A property is
// added here and in kProperties below, and read by the kinds that declare it.
struct Props {
    std::optional<FontSpec> font;       // none: the form's font
    int tabIndex = -1;                  // -1: takes no part in the tab order
    int style = 0;                      // ButtonStyle, ComboStyle
    Alignment alignment = Alignment::Left;
    std::optional<BorderStyle> borderStyle;  // none: the kind's default
    std::optional<OleColor> backColor;  // none: the kind's default
    std::optional<OleColor> foreColor;  // none: the kind's default
    QString picture;                    // a picture of the deliverable's own (a resource path)
    QString toolTipText;
    bool enabled = true;
    bool visible = true;
    QString container;                  // the frame that holds the control; empty: the form
    int startUpPosition = StartUpPosition::Manual;  // forms
    QString passwordChar;               // text boxes: shown for every character
    int imeMode = ImeMode::NoControl;   // text boxes
    bool isDefault = false;             // command buttons: Enter elsewhere on the form clicks it
    bool isCancel = false;              // command buttons: Esc on the form clicks it
    int interval = 0;                   // timers, in milliseconds
    int drawWidth = 1;                  // drawing surfaces, in pixels
    bool stretch = false;               // images: the picture is scaled to the control
    int mousePointer = MousePointer::Default;  // MousePointer::Custom: the mouse icon
    QString mouseIcon;                  // a cursor picture of the deliverable's own
    bool multiLine = false;             // text boxes
    int scrollBars = ScrollBars::None;  // multi-line text boxes
    bool sorted = false;                // list and combo boxes
    std::optional<bool> autoRedraw;     // drawing surfaces; none: the kind's default
    QString dataSource;                 // combo boxes and data grids: the data control they are bound to
    DataSettings data;                  // data controls
};

// One property of a row: its name (for the error that names it) and its member.
template <class T>
struct Property {
    const char *name;
    T Props::*member;
};
// Spelled out for compilers that do not yet deduce an aggregate's arguments (clang before 17).
template <class T>
Property(const char *, T Props::*) -> Property<T>;

// Every property, once. A kind names the ones it reads (see propertySet); a row that sets any
// other is refused when the form is built.
inline constexpr std::tuple kProperties{
    Property{"font", &Props::font},
    Property{"tabIndex", &Props::tabIndex},
    Property{"style", &Props::style},
    Property{"alignment", &Props::alignment},
    Property{"borderStyle", &Props::borderStyle},
    Property{"backColor", &Props::backColor},
    Property{"foreColor", &Props::foreColor},
    Property{"picture", &Props::picture},
    Property{"toolTipText", &Props::toolTipText},
    Property{"enabled", &Props::enabled},
    Property{"visible", &Props::visible},
    Property{"container", &Props::container},
    Property{"startUpPosition", &Props::startUpPosition},
    Property{"passwordChar", &Props::passwordChar},
    Property{"imeMode", &Props::imeMode},
    Property{"isDefault", &Props::isDefault},
    Property{"isCancel", &Props::isCancel},
    Property{"interval", &Props::interval},
    Property{"drawWidth", &Props::drawWidth},
    Property{"stretch", &Props::stretch},
    Property{"mousePointer", &Props::mousePointer},
    Property{"mouseIcon", &Props::mouseIcon},
    Property{"multiLine", &Props::multiLine},
    Property{"scrollBars", &Props::scrollBars},
    Property{"sorted", &Props::sorted},
    Property{"autoRedraw", &Props::autoRedraw},
    Property{"dataSource", &Props::dataSource},
    Property{"data", &Props::data},
};

// The number of members of an aggregate: how many initialisers it takes.
namespace detail {
struct AnyValue {
    template <class T>
    operator T() const;  // never called: only asked whether a member could take it
};
template <class T, class... Taken>
constexpr std::size_t memberCount()
{
    if constexpr (requires { T{Taken{}..., AnyValue{}}; })
        return memberCount<T, Taken..., AnyValue>();
    else
        return sizeof...(Taken);
}
} // namespace detail

// A member added to Props without its entry above does not compile.
static_assert(detail::memberCount<Props>() == std::tuple_size_v<decltype(kProperties)>,
              "every member of Props needs its entry in kProperties");

// A set of properties, one bit each in the order of kProperties.
using PropertySet = std::uint64_t;
static_assert(std::tuple_size_v<decltype(kProperties)> <= 64);

template <class T>
constexpr int propertyIndex(T Props::*member)
{
    int index = -1;
    int at = 0;
    std::apply(
        [&](const auto &...entries) {
            (
                [&](const auto &entry) {
                    if constexpr (std::is_same_v<decltype(entry.member), T Props::*>)
                        if (entry.member == member)
                            index = at;
                    ++at;
                }(entries),
                ...);
        },
        kProperties);
    return index;
}

// The properties that a kind reads: propertySet(&Props::alignment, &Props::borderStyle).
template <class... T>
constexpr PropertySet propertySet(T Props::*...members)
{
    return (PropertySet(0) | ... | (PropertySet(1) << propertyIndex(members)));
}

// What every control with a widget reads: font, tab order, colours, tip, enabled, visible, its
// container and its mouse pointer.
inline constexpr PropertySet kWidgetProperties =
    propertySet(&Props::font, &Props::tabIndex, &Props::backColor, &Props::foreColor, &Props::toolTipText,
                &Props::enabled, &Props::visible, &Props::container, &Props::mousePointer, &Props::mouseIcon);

// The properties that a row sets: those that differ from the runtime's default.
PropertySet propertiesSetBy(const Props &props);

// A layout that the runtime cannot build: a property that the control's kind does not read, a
// control or container that the layout lacks. Thrown when the form is built, naming the control.
class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Refuses a row that sets a property outside `reads`; `kindName` and the row's name go into the
// message.
void checkProperties(const QString &formName, const ControlRow &row, const char *kindName, PropertySet reads);

// A control kind: its name, the properties it reads and the factory that makes a control from
// its row, under the given parent (the form's client area, a frame, a user control).
struct ControlKindInfo {
    const char *name;
    PropertySet reads;
    Control *(*make)(const ControlRow &row, QWidget *parent);
};
using ControlKind = const ControlKindInfo *;

// A kind T declares `static constexpr PropertySet kProperties` and a constructor
// T(const ControlRow &, QWidget *parent), or a static `make` of the same shape where the row
// chooses between classes.
template <class T>
Control *makeControl(const ControlRow &row, QWidget *parent)
{
    if constexpr (requires { T::make(row, parent); })
        return T::make(row, parent);
    else
        return new T(row, parent);
}

template <class T>
inline constexpr ControlKindInfo kindInfo{T::kKindName, T::kProperties, &makeControl<T>};

// `kind<CommandButton>` names the kind in a layout row.
template <class T>
inline constexpr ControlKind kind = &kindInfo<T>;

// The form's own row names no kind.
inline constexpr ControlKind formRow = nullptr;

// One row of a form's layout table: name, kind, Left, Top, Width x Height in twips, caption or
// text, and the other properties.
struct ControlRow {
    QString name;
    ControlKind kind = formRow;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString caption;
    Props props = {};
};

// A form's layout: its own row (Width x Height give the client area), then its controls.
struct Layout {
    ControlRow form;
    std::vector<ControlRow> controls;
};

} // namespace forms

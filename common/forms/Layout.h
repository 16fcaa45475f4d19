#pragma once

#include "forms/Colors.h"
#include "forms/Fonts.h"

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace forms {

class Control;

// Makes a control of one kind; `kind<CommandButton>` names the kind in a layout row.
using ControlKind = Control *(*)(QWidget *parent);

template <class T>
Control *makeControl(QWidget *parent)
{
    return new T(parent);
}

template <class T>
inline constexpr ControlKind kind = &makeControl<T>;

// The form's own row names no kind.
inline constexpr ControlKind formRow = nullptr;

// The properties of a layout row beyond place, size and caption. Every member has the runtime's
// default; a row sets the few it needs, in this order (designated initialisers).
struct Props {
    std::optional<FontSpec> font;       // none: the form's font
    int tabIndex = -1;                  // -1: takes no part in the tab order
    int style = 0;                      // command button 1 graphical; combo box 0 drop-down, 1 simple, 2 list
    int alignment = 0;                  // 0 left, 1 right, 2 centred
    std::optional<int> borderStyle;     // none: the kind's default
    std::optional<OleColor> backColor;  // none: the kind's default
    std::optional<OleColor> foreColor;  // none: the kind's default
    QString picture;                    // a picture of the deliverable's own (a resource path)
    QString toolTipText;
    bool enabled = true;
    bool visible = true;
    QString container;                  // the frame that holds the control; empty: the form
    int startUpPosition = 0;            // forms: 0 at Left, Top; 2 centred; 3 placed by the window system
    QString passwordChar;               // text boxes: shown for every character
    int imeMode = 0;                    // text boxes: 3 turns the input method off
    bool isDefault = false;             // command buttons: Enter elsewhere on the form clicks it
    bool isCancel = false;              // command buttons: Esc on the form clicks it
    int interval = 0;                   // timers, in milliseconds
    int drawWidth = 1;                  // drawing surfaces, in pixels
    bool stretch = false;               // images: the picture is scaled to the control
    int mousePointer = 0;               // 99: the mouse icon
    QString mouseIcon;                  // a cursor picture of the deliverable's own
    bool multiLine = false;             // text boxes
    int scrollBars = 0;                 // text boxes: 0 none, 1 horizontal, 2 vertical, 3 both
    bool sorted = false;                // list and combo boxes
    bool autoRedraw = false;            // drawing surfaces
};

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

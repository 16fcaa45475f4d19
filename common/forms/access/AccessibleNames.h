#pragma once

#include <QString>
#include <vector>

namespace forms {

class Control;

// What assistive tools call a control, taken from the form itself and never made up in a
// program's code. The first of these that the control has:
//
//  1. its caption, where it shows one (a button, label, frame, option button, menu, form);
//  2. its tip text (a graphical button names its action so);
//  3. what it shows, where that names it: the file of the picture an image or picture box
//     shows, the table a grid shows (see Control::shownName);
//  4. the words of the labels that name it (see namingLabels), as they read now;
//  5. for a control that takes the focus, its form's caption.
//
// Boxes that one label names (a row of boxes under one heading) are told apart by their place
// among them, in reading order: "第2个，共3个" is their description.
//
// A frame's caption names the frame, the group; the boxes inside it take their own labels.
struct AccessibleNameSources {
    QString caption;
    QString toolTip;
    QString shown;
    // The words of its labels, else (for a focus taker) the form's caption; empty for a kind
    // with a caption of its own, even while that is empty (a label that shows a result).
    QString beside;
};
QString accessibleName(const AccessibleNameSources &sources);

// The label beside a control that shows no caption of its own: among the labels with a caption
// in the same container and no other control between it and the control, those left of it on
// its line (the label's middle between the control's top and bottom, its left edge left of the
// control's) and those right above it (the label's middle above the control's top, the two
// overlapping from left to right), the one whose facing edge is nearest; on a tie, the one on
// its line. Null where the layout puts none there. `controls` are the host's.
const Control *labelBeside(const Control &control, const std::vector<Control *> &controls);

// A box in a row of boxes under one heading: the nearest control of the same kind left of it,
// with the same top and height and nothing between. The first box of the row has the label.
const Control *rowNeighbour(const Control &control, const std::vector<Control *> &controls);

// The labels whose words name a control, in reading order: the label beside it; where that label
// stands on its line, every label before it on that line with nothing but labels between (a sum's
// "946 + 292 ="); for a box with no label beside it, those of the first box of its row. Empty
// where the layout puts no label there.
std::vector<const Control *> namingLabels(const Control &control, const std::vector<Control *> &controls);

// Gives every control of a layout its name from the layout: the labels that name it (and its
// place among the boxes that one label names), or the form's caption for one that takes the
// focus. Run once the host has made and bound its controls.
void nameFromLayout(const std::vector<Control *> &controls, const QString &formCaption);

} // namespace forms

#include "forms/access/AccessibleNames.h"

#include "forms/kinds/Control.h"
#include "forms/kinds/Label.h"

#include <QWidget>
#include <limits>
#include <typeinfo>

namespace forms {

QString accessibleName(const AccessibleNameSources &sources)
{
    for (const QString *name : {&sources.caption, &sources.toolTip, &sources.shown})
        if (!name->isEmpty())
            return *name;
    // A kind with a caption of its own is not named by its neighbours, even while it is empty
    // (a label that shows a result).
    return sources.hasCaption ? QString() : sources.beside;
}

namespace {

// Whether a third control stands in the gap between two controls of one container (on their
// common line, or in the strip where they face each other), so that they are not neighbours.
bool somethingBetween(const QWidget *a, const QWidget *b, const std::vector<Control *> &controls)
{
    const QRect ra = a->geometry();
    const QRect rb = b->geometry();
    const auto interval = [](int aFrom, int aTo, int bFrom, int bTo) {
        if (aTo >= bFrom && bTo >= aFrom)  // overlapping: their common part
            return std::pair{std::max(aFrom, bFrom), std::min(aTo, bTo)};
        return aTo < bFrom ? std::pair{aTo + 1, bFrom - 1} : std::pair{bTo + 1, aFrom - 1};
    };
    const auto [left, right] = interval(ra.left(), ra.right(), rb.left(), rb.right());
    const auto [top, bottom] = interval(ra.top(), ra.bottom(), rb.top(), rb.bottom());
    const QRect gap(QPoint(left, top), QPoint(right, bottom));
    for (const Control *other : controls) {
        const QWidget *w = other->widget();
        if (w && w != a && w != b && w->parentWidget() == a->parentWidget() && w->geometry().intersects(gap))
            return true;
    }
    return false;
}

} // namespace

const Control *labelBeside(const Control &control, const std::vector<Control *> &controls)
{
    const QWidget *widget = control.widget();
    if (!widget)
        return nullptr;
    const QRect box = widget->geometry();
    const Control *nearest = nullptr;
    int nearestGap = std::numeric_limits<int>::max();
    for (const Control *other : controls) {
        const auto *label = dynamic_cast<const Label *>(other);
        if (!label || label == &control || label->parentWidget() != widget->parentWidget() || label->caption().isEmpty())
            continue;
        const QRect at = label->geometry();
        const int middle = at.top() + at.height() / 2;
        const int across = std::max(0, box.left() - (at.right() + 1));
        const int down = std::max(0, box.top() - (at.bottom() + 1));
        // Gaps between the edges that face each other; a label on the line wins a tie.
        int gap = 0;
        if (middle >= box.top() && middle <= box.bottom() && at.left() < box.left())
            gap = 2 * across;
        else if (middle < box.top() && at.left() <= box.right() && at.right() >= box.left())
            gap = 2 * down + 1;
        else
            continue;
        if (gap < nearestGap && !somethingBetween(label, widget, controls)) {
            nearestGap = gap;
            nearest = label;
        }
    }
    return nearest;
}

const Control *rowNeighbour(const Control &control, const std::vector<Control *> &controls)
{
    const QWidget *widget = control.widget();
    if (!widget)
        return nullptr;
    const QRect box = widget->geometry();
    const Control *nearest = nullptr;
    for (const Control *other : controls) {
        const QWidget *w = other->widget();
        if (!w || other == &control || typeid(*other) != typeid(control) || w->parentWidget() != widget->parentWidget())
            continue;
        const QRect at = w->geometry();
        if (at.top() != box.top() || at.height() != box.height() || at.right() >= box.left())
            continue;
        if ((!nearest || at.right() > nearest->widget()->geometry().right()) && !somethingBetween(w, widget, controls))
            nearest = other;
    }
    return nearest;
}

void nameFromLayout(const std::vector<Control *> &controls, const QString &formCaption)
{
    for (Control *control : controls) {
        if (!control->widget())
            continue;
        const Control *label = labelBeside(*control, controls);
        // A box in a row under one heading: named as the first box of the row.
        for (const Control *box = control; !label && (box = rowNeighbour(*box, controls));)
            label = labelBeside(*box, controls);
        if (label)
            control->mNameBeside = static_cast<const Label *>(label)->caption();
        else if (control->takesFocus())
            control->mNameBeside = formCaption;
        control->updateAccessibleName();
    }
}

} // namespace forms

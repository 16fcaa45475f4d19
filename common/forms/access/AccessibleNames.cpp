#include "forms/access/AccessibleNames.h"

#include "forms/kinds/Control.h"
#include "forms/kinds/Label.h"

#include <QWidget>
#include <algorithm>
#include <limits>
#include <map>
#include <typeinfo>

namespace forms {

QString accessibleName(const AccessibleNameSources &sources)
{
    for (const QString *name : {&sources.caption, &sources.toolTip, &sources.shown})
        if (!name->isEmpty())
            return *name;
    return sources.beside;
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

std::vector<const Control *> namingLabels(const Control &control, const std::vector<Control *> &controls)
{
    const Control *nearest = labelBeside(control, controls);
    if (!nearest) {
        // A box in a row under one heading: named as the first box of the row.
        const Control *before = rowNeighbour(control, controls);
        return before ? namingLabels(*before, controls) : std::vector<const Control *>{};
    }
    std::vector<const Control *> labels{nearest};
    const QRect box = control.widget()->geometry();
    const auto onLine = [&box](const QRect &at) {
        const int middle = at.top() + at.height() / 2;
        return middle >= box.top() && middle <= box.bottom();
    };
    if (!onLine(nearest->widget()->geometry()))
        return labels;
    // The labels before it on the line, each with nothing but labels between, as a sum's
    // "946", "+", "292" and "=" are.
    for (;;) {
        const QWidget *first = labels.front()->widget();
        const Control *before = nullptr;
        for (const Control *other : controls) {
            const QWidget *w = other->widget();
            if (!dynamic_cast<const Label *>(other) || w->parentWidget() != first->parentWidget()
                || std::find(labels.begin(), labels.end(), other) != labels.end())
                continue;
            const QRect at = w->geometry();
            if (!onLine(at) || at.left() >= first->geometry().left())
                continue;
            if ((!before || at.right() > before->widget()->geometry().right()) && !somethingBetween(w, first, controls))
                before = other;
        }
        if (!before)
            return labels;
        labels.insert(labels.begin(), before);
    }
}

void nameFromLayout(const std::vector<Control *> &controls, const QString &formCaption)
{
    // The boxes that each label names first, to tell apart those that share one.
    std::map<const Control *, std::vector<Control *>> namedByLabel;
    for (Control *control : controls) {
        // A control with a caption of its own is not named by its neighbours, even while the
        // caption is empty (a label that shows a result).
        if (!control->widget() || control->mHasCaption)
            continue;
        control->mNamedBy = namingLabels(*control, controls);
        for (const Control *label : control->mNamedBy)
            const_cast<Control *>(label)->mNaming.push_back(control);
        if (!control->mNamedBy.empty() && control->widget()->toolTip().isEmpty() && control->shownName().isEmpty())
            namedByLabel[control->mNamedBy.back()].push_back(control);
        if (control->takesFocus())
            control->mFormCaption = formCaption;
    }
    for (auto &[label, boxes] : namedByLabel) {
        if (boxes.size() < 2)
            continue;
        std::sort(boxes.begin(), boxes.end(), [](const Control *a, const Control *b) {
            const QRect first = a->widget()->geometry(), second = b->widget()->geometry();
            return std::pair(first.top(), first.left()) < std::pair(second.top(), second.left());
        });
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->mPlace = QStringLiteral("第%1个，共%2个").arg(i + 1).arg(boxes.size());
    }
    for (Control *control : controls)
        control->updateAccessibleName();
}

} // namespace forms

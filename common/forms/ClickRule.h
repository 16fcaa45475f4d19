#pragma once

#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace forms {

// When a mouse release raises a control's Click: the left button, released inside the control,
// and not the release that ends a double click (which raises DblClick instead).
class ClickRule {
public:
    // From the control's mouse release.
    bool isClick(const QMouseEvent *release, const QWidget *control)
    {
        const bool endsDoubleClick = std::exchange(mEndingDoubleClick, false);
        return release->button() == Qt::LeftButton && control->rect().contains(release->position().toPoint())
               && !endsDoubleClick;
    }

    // From the control's double click, before the release that ends it.
    void doubleClicked() { mEndingDoubleClick = true; }

private:
    bool mEndingDoubleClick = false;
};

} // namespace forms

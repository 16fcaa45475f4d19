#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace forms {

// Raises a control's Click and DblClick from the mouse events of its widget, for the kinds that
// tell the two apart (labels, images, the form's own area, text boxes). Click: the left button,
// released inside the control, and not the release that ends a double click (which raises DblClick
// instead). A disabled control raises neither.
class ClickRule : public QObject {
public:
    // Watches `control` (and is owned by it); an empty dblClick leaves double clicks alone.
    static void attach(QWidget *control, std::function<void()> click, std::function<void()> dblClick = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClickRule(QWidget *control, std::function<void()> click, std::function<void()> dblClick);

    QWidget *mControl;
    std::function<void()> mClick;
    std::function<void()> mDblClick;
    bool mEndingDoubleClick = false;
};

} // namespace forms

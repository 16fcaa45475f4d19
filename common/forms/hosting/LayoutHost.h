#pragma once

#include "core/Program.h"
#include "forms/kinds/Control.h"
#include "forms/hosting/Layout.h"

#include <QHash>
#include <QObject>
#include <vector>

class QWidget;

namespace forms {

// What builds a layout table and keeps its controls: a top-level form, or a user control placed
// inside a host's form. It makes each control from its row (in its frame where the row names
// one), finds controls by name, keeps the tab order and wires handlers to events.
class LayoutHost {
public:
    // A control of the layout by name; a name that the layout lacks, or the wrong kind, is a
    // layout error (a programming fault caught at start).
    template <class T>
    T *control(const QString &name) const
    {
        auto *found = dynamic_cast<T *>(mByName.value(name));
        if (!found)
            missingControl(name);
        return found;
    }

    // The controls that take part in the tab order, in it.
    const std::vector<Control *> &tabOrder() const { return mTabOrder; }
    // Every control of the layout, in the order of its rows.
    const std::vector<Control *> &controls() const { return mControls; }

    // The host whose layout made the controls in `widget` (a form's client area, a frame, a user
    // control): the nearest one up its parents. Null outside every host.
    static LayoutHost *of(QWidget *widget);

protected:
    LayoutHost() = default;
    ~LayoutHost() = default;

    // Makes the layout's controls in `client` (their widgets its children, the controls without a
    // widget its QObject children, so they go with it) and chains their tab order.
    void buildControls(const Layout &layout, QWidget *client);

    // Gives the focus to the first control in tab order that can take it.
    void focusFirstControl(const QWidget *window);

    // Wires a handler of the derived host to an event of a control (or of the host itself). The
    // handler runs through the runtime's dispatch: never after the program has ended, and with the
    // default handling for a runtime error that escapes it.
    template <class Sender, class SignalOwner, class HandlerOwner, class... Args>
    void on(Sender *sender, void (SignalOwner::*signal)(Args...), void (HandlerOwner::*handler)(Args...))
    {
        auto *self = static_cast<HandlerOwner *>(this);
        QObject::connect(sender, signal, mContext, [self, handler](Args... args) {
            Program::dispatch([&] { (self->*handler)(args...); });
        });
    }

    const QString &layoutName() const { return mLayoutName; }

private:
    [[noreturn]] void missingControl(const QString &name) const;

    QString mLayoutName;
    QObject *mContext = nullptr;
    QHash<QString, Control *> mByName;
    std::vector<Control *> mControls;
    std::vector<Control *> mTabOrder;
};

} // namespace forms

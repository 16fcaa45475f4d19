#pragma once

#include "forms/ClickRule.h"
#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/DrawingSurface.h"
#include "forms/Layout.h"
#include "forms/RuntimeError.h"

#include <QHash>
#include <QWidget>
#include <vector>

namespace forms {

// The client area of a form: the controls stand in it, the form draws and prints on it, and clicks
// on the form's own area come from it.
class FormClient : public DrawingSurface {
    Q_OBJECT
public:
    explicit FormClient(QWidget *parent);

signals:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    ClickRule mClicks;
};

// A form built from its layout table. A program's form derives from this, finds its controls by
// name and wires its handlers to their events in its constructor.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const Layout &layout);
    ~Form() override;

    const QString &name() const { return mName; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption);

    // A control of the layout by name; a name that the layout lacks, or the wrong kind, is a
    // programming fault caught at start.
    template <class T>
    T *control(const QString &name) const
    {
        auto *found = dynamic_cast<T *>(mByName.value(name));
        if (!found)
            missingControl(name);
        return found;
    }

    // The controls in tab order.
    const std::vector<Control *> &tabOrder() const { return mTabOrder; }

    FormClient *clientArea() const { return mClient; }

    // Shows the form modeless; the first time, the focus goes to the first control in tab order
    // that can take it.
    void Show();
    void Hide();
    // Unloads the form, as its close box does.
    void unload();

    // Run by the runtime once, when the form is loaded.
    void runLoad();

signals:
    void Load();
    // When the form is unloaded (its close box, or unload()), before it goes; not when the
    // program ends.
    void Unload();
    void Click();
    void DblClick();

protected:
    // Wires a handler of the derived form to an event of a control (or of the form itself). The
    // handler runs through the runtime's dispatch: never after the program has ended, and with
    // the default handling for a runtime error that escapes it.
    template <class Sender, class SignalOwner, class HandlerOwner, class... Args>
    void on(Sender *sender, void (SignalOwner::*signal)(Args...), void (HandlerOwner::*handler)(Args...))
    {
        auto *self = static_cast<HandlerOwner *>(this);
        connect(sender, signal, this, [self, handler](Args... args) {
            Application::dispatch([&] { (self->*handler)(args...); });
        });
    }

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[noreturn]] void missingControl(const QString &name) const;
    void focusFirstControl();

    QString mName;
    FormClient *mClient;
    QHash<QString, Control *> mByName;
    std::vector<Control *> mTabOrder;
    bool mShownBefore = false;
    bool mUnloading = false;
};

} // namespace forms

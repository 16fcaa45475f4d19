#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QApplication;

namespace forms {

class Form;

// The runtime of one program: the toolkit application, the loaded forms, the event dispatch and
// ending the program. There is one per process.
class Application {
public:
    // Sets up the toolkit for the programs: style, font substitutions, the default form font.
    Application(int &argc, char **argv, const QString &title);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The program's title: the default title of message and input boxes.
    static QString title();

    // Loads the start-up form (its Load handler runs), shows it and runs the event loop until the
    // program ends. Returns the process's exit code.
    template <class StartUpForm>
    int run();

    // Runs one event handler: not at all once the program has ended; a runtime error that escapes
    // it gets the default handling.
    static void dispatch(const std::function<void()> &handler);

    // Ends the program: every form and open file is closed at once and no further event runs.
    static void end();
    static bool hasEnded();

    // Runs when the program ends, before its forms close (open files register here).
    static void atEnd(std::function<void()> closer);

    // The loaded forms, hidden ones included. The program ends when the last one is unloaded.
    static QList<Form *> loadedForms();
    static void load(Form *form);
    static void unloaded(Form *form);

    // Tests run many programs in one process: this unloads every form and starts afresh.
    static void resetForTesting();

private:
    int exec();
    std::unique_ptr<QApplication> mToolkit;
};

// The default instance of a form class: the first reference loads it (its Load handler runs).
template <class F>
F &instance()
{
    static QPointer<F> slot;
    if (!slot) {
        slot = new F;
        Application::load(slot.data());
    }
    return *slot;
}

// Ends the program (the exit buttons of the programs).
inline void end() { Application::end(); }

} // namespace forms

#include "forms/Form.h"

template <class StartUpForm>
int forms::Application::run()
{
    instance<StartUpForm>().Show();
    return exec();
}

#pragma once

#include "core/Program.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QApplication;

namespace forms {

class Form;

// The default instance of a form class: the first reference loads it (its Load handler runs).
// Defined with the form (forms/Form.h).
template <class F>
F &instance();

// The runtime of one program: the toolkit application, the loaded forms, the event dispatch and
// ending the program. There is one per process.
class Application {
public:
    // Sets up the toolkit for the programs: style, font substitutions, the default form font. A
    // host that already has a toolkit application (a control library loaded into it) keeps its
    // own: the runtime attaches to it and leaves its title and settings alone.
    Application(int &argc, char **argv, const QString &title);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Whether this runtime made the toolkit application (false: attached to the host's).
    bool ownsToolkit() const { return mToolkit != nullptr; }

    // The program's title: the default title of message and input boxes.
    static QString title() { return Program::title(); }

    // Loads the start-up form (its Load handler runs), shows it and runs the event loop until the
    // program ends. Returns the process's exit code.
    template <class StartUpForm>
    int run()
    {
        showStartUp(instance<StartUpForm>());
        return exec();
    }

    // Runs one event handler: not at all once the program has ended; a runtime error that escapes
    // it gets the default handling.
    static void dispatch(const std::function<void()> &handler) { Program::dispatch(handler); }

    // Ends the program: every form and open file is closed at once and no further event runs.
    static void end() { Program::end(); }
    static bool hasEnded() { return Program::hasEnded(); }

    // Runs when the program ends, before its forms close (open files register here).
    static void atEnd(std::function<void()> closer) { Program::atEnd(std::move(closer)); }

    // The loaded forms, hidden ones included. The program ends when the last one is unloaded.
    static QList<Form *> loadedForms();
    static void load(Form *form);
    static void unloaded(Form *form);

    // Tests run many programs in one process: this unloads every form and starts afresh.
    static void resetForTesting();

private:
    static void showStartUp(Form &form);
    int exec();
    std::unique_ptr<QApplication> mToolkit;
};

// Ends the program (the exit buttons of the programs).
inline void end() { Application::end(); }

} // namespace forms

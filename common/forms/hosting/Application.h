#pragma once

#include "core/CommandLine.h"
#include "core/Program.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace forms {

class Form;

// The default instance of a form class: the first reference loads it (its Load handler runs).
// Defined with the form (forms/hosting/Form.h).
template <class F>
F &instance();

// What a program of the suite says of itself: the line on what it does (its --help) and the name
// of its desktop entry, which its windows carry as their X11 class and Wayland app id so that the
// desktop matches them to the entry. The build defines one in each program from the table of
// deliverables (forms_program_about in the top CMakeLists.txt); with one, the runtime answers the
// program's command line. Tests and benchmarks define none and keep their command lines.
struct ProgramAbout {
    ProgramAbout(const char *summary, const char *desktopName);
    static const ProgramAbout *registered();
    QString summary;
    QString desktopName;
};

// The runtime of one program: the toolkit application, the loaded forms, the event dispatch and
// ending the program. There is one per process.
class Application {
public:
    // Sets up the toolkit for the programs: style, font substitutions, the default form font.
    // Without a display to show forms on, the program ends at once, saying so in one line. A
    // host that already has a toolkit application (a control library loaded into it) keeps its
    // own: the runtime attaches to it and leaves its title and settings alone.
    // A program (see ProgramAbout) answers --help and --version first, without a display, and ends
    // on an option it does not know; `options` are its own beyond those (commandLine() reads them).
    Application(int &argc, char **argv, const QString &title, const QList<QCommandLineOption> &options = {});
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Whether this runtime made the toolkit application (false: attached to the host's).
    bool ownsToolkit() const { return mToolkit != nullptr; }

    // The program's parsed command line; null where the runtime did not read it.
    const CommandLine *commandLine() const { return mCommandLine.get(); }

    // Loads the start-up form (its Load handler runs), shows it and runs the event loop until the
    // program ends. Returns the process's exit code. Every start is a copy of its own, with its
    // own start-up form, whatever other copies run.
    template <class StartUpForm>
    int run()
    {
        showStartUp(instance<StartUpForm>());
        return exec();
    }

    // The loaded forms, hidden ones included. The program ends when the last one is unloaded.
    static QList<Form *> loadedForms();
    static void load(Form *form);
    static void unloaded(Form *form);

    // Tests run many programs in one process: this unloads every form and starts afresh.
    static void resetForTesting();

private:
    static void showStartUp(Form &form);
    int exec();
    std::unique_ptr<CommandLine> mCommandLine;
    // The toolkit's command line: the program's, with the instance name of its windows added.
    int mToolkitArgc = 0;
    std::vector<QByteArray> mToolkitArguments;
    std::vector<char *> mToolkitArgv;
    std::unique_ptr<QApplication> mToolkit;
};

} // namespace forms

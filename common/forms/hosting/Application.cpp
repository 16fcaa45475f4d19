#include "forms/hosting/Application.h"

#include "core/RuntimeError.h"
#include "core/Version.h"
#include "core/Settings.h"
#include "dialogs/Modal.h"
#include "forms/access/Announcer.h"
#include "forms/hosting/Display.h"
#include "forms/basics/Fonts.h"
#include "forms/hosting/Form.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <csignal>
#include <malloc.h>

namespace forms {

namespace {

// Large buffers come from the heap and go back to it. By default the allocator maps each buffer
// over 32 MiB afresh and unmaps it when freed, so every page of it is faulted in and zeroed on
// each use: reading a long text whole again and again (a count after each new text) then grew
// faster than the text. Up to 512 MiB that is freed stays for the next such buffer.
void keepLargeBuffersOnTheHeap()
{
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

struct FormsState {
    bool running = false;  // the event loop of exec() runs
    QList<QPointer<Form>> loaded;
};

FormsState &state()
{
    static FormsState forms;
    return forms;
}

const ProgramAbout *&aboutThisProgram()
{
    static const ProgramAbout *about = nullptr;
    return about;
}

// Closes every form at the program's end.
void closeEveryForm()
{
    FormsState &runtime = state();
    const auto forms = runtime.loaded;
    runtime.loaded.clear();
    for (const QPointer<Form> &form : forms) {
        if (!form)
            continue;
        form->Hide();
        // Deleted once the handler that ended the program has returned.
        form->deleteLater();
    }
    // Quits the event loop, and any modal loop inside it. Outside exec() (in tests) there is none,
    // and the toolkit would otherwise refuse every later loop.
    if (runtime.running)
        QCoreApplication::exit(0);
}

// With no trap, the runtime shows the error in a message box and ends the program.
void showUntrapped(const RuntimeError &error)
{
    msgBox(QStringLiteral("实时错误 '%1':\n\n%2").arg(error.number()).arg(error.message()), MsgBoxStyle::Critical,
           Program::title());
    Program::end();
}

} // namespace

ProgramAbout::ProgramAbout(const char *summary, const char *desktopName)
    : summary(QString::fromUtf8(summary)), desktopName(QString::fromUtf8(desktopName))
{
    aboutThisProgram() = this;
}

const ProgramAbout *ProgramAbout::registered() { return aboutThisProgram(); }

Application::Application(int &argc, char **argv, const QString &title, const QList<QCommandLineOption> &options)
{
    Program::setEndHook(closeEveryForm);
    Program::setUntrappedHook(showUntrapped);
    if (QCoreApplication::instance()) {
        // A host's application: its title, style and fonts stay as the host set them.
        if (Program::title().isEmpty())
            Program::setTitle(title);
        return;
    }
    Program::setTitle(title);
    const ProgramAbout *about = ProgramAbout::registered();
    if (about) {
        mCommandLine = std::make_unique<CommandLine>(title, about->summary);
        for (const QCommandLineOption &option : options)
            mCommandLine->addOption(option);
        mCommandLine->acceptToolkitOptions();
        mCommandLine->process(argc, argv);
    }
    // A write past the file size limit then fails with an error the program reports; the signal
    // would end the program and lose everything it holds. So does a write to a socket or pipe
    // whose other end has gone (a server, a child process): the write fails with EPIPE instead.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    keepLargeBuffersOnTheHeap();
    // The toolkit would end the process with its own message, and a core dump.
    requireDisplay(argc, argv, title);
    // X11 names a window's class after the application and its instance after -name: both are the
    // desktop entry's name, as Wayland's app id is.
    for (int i = 0; i < argc; ++i)
        mToolkitArguments.emplace_back(argv[i]);
    if (about) {
        mToolkitArguments.emplace_back("-name");
        mToolkitArguments.push_back(about->desktopName.toUtf8());
    }
    for (QByteArray &argument : mToolkitArguments)
        mToolkitArgv.push_back(argument.data());
    mToolkitArgv.push_back(nullptr);
    mToolkitArgc = int(mToolkitArguments.size());
    mToolkit = std::make_unique<QApplication>(mToolkitArgc, mToolkitArgv.data());
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(about ? about->desktopName : title);
    if (about)
        QGuiApplication::setDesktopFileName(about->desktopName);
    QApplication::setApplicationVersion(versionText());
    QApplication::setOrganizationName(QStringLiteral("coursework"));
    // The runtime decides when the program ends: hidden forms still count as loaded.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    QApplication::setFont(toQFont(defaultFormFont()));
    setSettingsReporter([](const QString &problem) { msgBox(problem, MsgBoxStyle::Exclamation); });
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The toolkit's own texts (the edit menu of a text box, standard dialogs) in Chinese too, where
    // the toolkit's translations are installed.
    auto *toolkitTexts = new QTranslator(mToolkit.get());
    if (toolkitTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkitTexts);
    else
        delete toolkitTexts;
}

Application::~Application()
{
    // An attached runtime leaves the host's forms and application alone.
    if (!mToolkit)
        return;
    for (const QPointer<Form> &form : std::as_const(state().loaded))
        delete form.data();
    state().loaded.clear();
    // Forms unloaded earlier may still wait for deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Program::setEndHook({});
    Program::setUntrappedHook({});
    mToolkit.reset();
}

void Application::showStartUp(Form &form)
{
    // The start-up form is where the user begins; the screen reader presents it as it comes up.
    const Announcer::Quiet quiet;
    form.Show();
}

int Application::exec()
{
    if (Program::hasEnded())
        return 0;
    state().running = true;
    const int code = QApplication::exec();
    state().running = false;
    return code;
}

QList<Form *> Application::loadedForms()
{
    QList<Form *> forms;
    for (const QPointer<Form> &form : std::as_const(state().loaded))
        if (form)
            forms << form.data();
    return forms;
}

void Application::load(Form *form)
{
    state().loaded << form;
    form->runLoad();
}

void Application::unloaded(Form *form)
{
    FormsState &runtime = state();
    runtime.loaded.removeIf([form](const QPointer<Form> &loaded) { return !loaded || loaded == form; });
    if (runtime.loaded.isEmpty())
        Program::end();
}

void Application::resetForTesting()
{
    FormsState &runtime = state();
    for (const QPointer<Form> &form : std::as_const(runtime.loaded))
        delete form.data();
    runtime.loaded.clear();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Program::resetForTesting();
}

} // namespace forms

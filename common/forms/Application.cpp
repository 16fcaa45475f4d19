#include "forms/Application.h"

#include "dialogs/Modal.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/RuntimeError.h"
#include "forms/Settings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace forms {

namespace {

struct RuntimeState {
    QString title;
    bool ended = false;
    bool running = false;  // the event loop of exec() runs
    QList<QPointer<Form>> loaded;
    std::vector<std::function<void()>> closers;
};

RuntimeState &state()
{
    static RuntimeState runtime;
    return runtime;
}

} // namespace

Application::Application(int &argc, char **argv, const QString &title)
{
    state().title = title;
    mToolkit = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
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
    for (const QPointer<Form> &form : std::as_const(state().loaded))
        delete form.data();
    state().loaded.clear();
    // Forms unloaded earlier may still wait for deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mToolkit.reset();
}

QString Application::title() { return state().title; }

int Application::exec()
{
    if (state().ended)
        return 0;
    state().running = true;
    const int code = QApplication::exec();
    state().running = false;
    return code;
}

void Application::dispatch(const std::function<void()> &handler)
{
    if (state().ended)
        return;
    try {
        handler();
    } catch (const RuntimeError &error) {
        handleUntrapped(error);
    } catch (const std::exception &error) {
        // A fault of the runtime itself still reaches the user as an error, never as a crash.
        handleUntrapped(RuntimeError(51, QStringLiteral("内部错误: %1").arg(QString::fromLocal8Bit(error.what()))));
    }
}

void Application::end()
{
    RuntimeState &runtime = state();
    if (runtime.ended)
        return;
    runtime.ended = true;
    for (const auto &closer : runtime.closers)
        closer();
    runtime.closers.clear();
    const auto forms = runtime.loaded;
    runtime.loaded.clear();
    for (const QPointer<Form> &form : forms) {
        if (!form)
            continue;
        form->hide();
        // Deleted once the handler that ended the program has returned.
        form->deleteLater();
    }
    // Quits the event loop, and any modal loop inside it. Outside exec() (in tests) there is none,
    // and the toolkit would otherwise refuse every later loop.
    if (runtime.running)
        QCoreApplication::exit(0);
}

bool Application::hasEnded() { return state().ended; }

void Application::atEnd(std::function<void()> closer) { state().closers.push_back(std::move(closer)); }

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
    RuntimeState &runtime = state();
    runtime.loaded.removeIf([form](const QPointer<Form> &loaded) { return !loaded || loaded == form; });
    if (runtime.loaded.isEmpty())
        end();
}

void Application::resetForTesting()
{
    RuntimeState &runtime = state();
    for (const QPointer<Form> &form : std::as_const(runtime.loaded))
        delete form.data();
    runtime.loaded.clear();
    runtime.closers.clear();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runtime.ended = false;
}

} // namespace forms

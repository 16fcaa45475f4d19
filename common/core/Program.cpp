#include "core/Program.h"

#include "core/RuntimeError.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <vector>

namespace forms::Program {

namespace {

struct State {
    QString title;
    bool ended = false;
    std::vector<std::function<void()>> closers;
    std::function<void()> endHook;
    std::function<void(const RuntimeError &)> untrappedHook;
};

// An address of this library's own, whatever the program that loaded it.
void anchor() {}

State &state()
{
    static State program;
    return program;
}

} // namespace

QString title() { return state().title; }

void setTitle(const QString &title) { state().title = title; }

void end()
{
    State &program = state();
    if (program.ended)
        return;
    program.ended = true;
    const auto closers = std::move(program.closers);
    program.closers.clear();
    for (const auto &closer : closers)
        closer();
    if (program.endHook)
        program.endHook();
}

bool hasEnded() { return state().ended; }

void atEnd(std::function<void()> closer) { state().closers.push_back(std::move(closer)); }

void setEndHook(std::function<void()> hook) { state().endHook = std::move(hook); }

void setUntrappedHook(std::function<void(const RuntimeError &)> hook) { state().untrappedHook = std::move(hook); }

void handleUntrapped(const RuntimeError &error)
{
    if (state().untrappedHook) {
        state().untrappedHook(error);
        return;
    }
    qWarning("%s", error.what());
    end();
}

void dispatch(const std::function<void()> &handler)
{
    if (hasEnded())
        return;
    try {
        handler();
    } catch (const RuntimeError &error) {
        handleUntrapped(error);
    } catch (const std::exception &error) {
        // A fault of the runtime itself still reaches the user as an error, never as a crash.
        handleUntrapped(Error::internalError(QString::fromLocal8Bit(error.what())));
    }
}

QString runtimeFolder()
{
    // An address inside this library names the file it was loaded from.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&anchor), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}

void resetForTesting()
{
    state().closers.clear();
    state().ended = false;
}

} // namespace forms::Program

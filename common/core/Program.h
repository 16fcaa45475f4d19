#pragma once

#include <QString>
#include <functional>

namespace forms {

class RuntimeError;

// The state of the running program, one per process: its title, whether it has ended, what closes
// when it ends, and the hooks through which the layers above take part (the application closes
// its forms at the end and shows an untrapped error). A control library loaded into a host shares
// this state with the host, because the runtime is one shared library.
namespace Program {

// The program's title: the default title of message and input boxes.
QString title();
void setTitle(const QString &title);

// Ends the program: the closers run, then the end hook; no further event runs. Once only.
void end();
bool hasEnded();

// Runs when the program ends, before its forms close (open files register here).
void atEnd(std::function<void()> closer);

// What ending does beyond the closers (the application closes every form); empty: nothing more.
void setEndHook(std::function<void()> hook);

// The default handling of a runtime error that no trap caught. Without a hook installed the error
// is written to the log and the program ends.
void setUntrappedHook(std::function<void(const RuntimeError &)> hook);
void handleUntrapped(const RuntimeError &error);

// Runs one event handler: not at all once the program has ended; a runtime error that escapes it
// gets the default handling.
void dispatch(const std::function<void()> &handler);

// The folder that holds the runtime library itself. The suite's private helper programs sit
// beside it, in the build tree and once installed alike.
QString runtimeFolder();

// Tests run many programs in one process: forgets the closers and that the program ended.
void resetForTesting();

} // namespace Program

} // namespace forms

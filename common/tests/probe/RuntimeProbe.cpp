// A library that a test loads into its process as a host loads a control library: it links the
// runtime and reports what the runtime's state looks like from inside it.
#include "core/Program.h"
#include "forms/hosting/Application.h"

#include <QApplication>

extern "C" {

Q_DECL_EXPORT bool probeProgramHasEnded() { return forms::Program::hasEnded(); }

Q_DECL_EXPORT void probeEndProgram() { forms::Program::end(); }

// Starts the library's runtime as a control library would: it attaches to the host's toolkit
// application instead of making a second one, and leaves the host's title alone.
Q_DECL_EXPORT bool probeAttachesToTheHost(const QApplication *host, const char16_t *hostTitle)
{
    int argc = 0;
    char *argv[] = {nullptr};
    const forms::Application runtime(argc, argv, QStringLiteral("probe"));
    return !runtime.ownsToolkit() && QCoreApplication::instance() == host
           && forms::Program::title() == QString::fromUtf16(hostTitle);
}
}

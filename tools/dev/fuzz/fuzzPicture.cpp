// libFuzzer target: picture loading. Any bytes give a picture or the runtime's "invalid picture",
// within the bounds of decoding.
#include "FuzzSetup.h"

#include "files/Picture.h"
#include "core/RuntimeError.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QString gFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication toolkit(*argc, *argv);
    gFile = fuzz::setUpFolders() + QStringLiteral("/picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::writeFile(gFile, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    try {
        const forms::Picture picture = forms::Picture::fromFile(gFile);
        if (picture.isNull())
            std::abort();
    } catch (const forms::RuntimeError &error) {
        if (error.number() != 481) {
            std::fprintf(stderr, "unexpected error: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}

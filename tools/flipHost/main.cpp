// flipHost [--register]: shows a form that places two flip picture controls half a second apart.
// With --register it first registers the control library: the one installed beside it, else the
// one of its build.
#include "frmFlipHost.h"

#include "com/Hosting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

QString libraryToRegister()
{
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral(FLIP_PICTURE_LIBRARY_FROM_BIN));
    return QFileInfo(installed).isFile() ? QDir::cleanPath(installed) : QStringLiteral(FLIP_PICTURE_LIBRARY);
}

} // namespace

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("flipHost"));
    if (argc == 2 && QByteArray(argv[1]) == "--register") {
        const QString library = libraryToRegister();
        const com::HRESULT result = com::registerLibrary(library);
        if (com::failed(result)) {
            std::fprintf(stderr, "flipHost: registering %s failed: 0x%08X\n", qPrintable(library), unsigned(result));
            return 1;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: flipHost [--register]\n");
        return 2;
    }
    return program.run<frmFlipHost>();
}

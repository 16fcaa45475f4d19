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
                                  .filePath(QStringLiteral(FLIP_PICTURE_LIBRARY_BESIDE));
    return QFileInfo(installed).isFile() ? QDir::cleanPath(installed) : QStringLiteral(FLIP_PICTURE_LIBRARY);
}

} // namespace

int main(int argc, char **argv)
{
    const QString registerFirst = QStringLiteral("register");
    forms::Application program(argc, argv, QStringLiteral("flipHost"),
                               {QCommandLineOption(registerFirst, QStringLiteral("先注册控件库：安装在本程序旁边的，否则是构建出来的那个。"))});
    if (program.commandLine()->isSet(registerFirst)) {
        const QString library = libraryToRegister();
        const com::HRESULT result = com::registerLibrary(library);
        if (com::failed(result)) {
            std::fprintf(stderr, "flipHost: registering %s failed: 0x%08X\n", qPrintable(library), unsigned(result));
            return 1;
        }
    }
    return program.run<frmFlipHost>();
}

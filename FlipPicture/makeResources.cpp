// makeResources DIR: writes FlipPicture's type library and its two interface identifier resources
// (the 32-bit length 16, then the identifier's bytes) into DIR, for packing into the library file.
#include "core/CommandLine.h"
#include "Identity.h"
#include "TypeLibraryWriter.h"
#include "core/LittleEndian.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short or failed write counts as a failure just like a failed open, since write returns the
    // number of bytes taken, or -1.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "makeResources: cannot write %s\n", qPrintable(path));
    return false;
}

QByteArray identifierResource(const com::IID &iid)
{
    QByteArray bytes;
    // The length goes first as four little-endian bytes, 10 00 00 00, and the identifier's 16
    // follow, 20 bytes in all.
    forms::LittleEndianWriter(bytes).put<std::uint32_t>(16).append(com::guidBytes(iid));
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("FlipPicture_makeResources"),
                                   QStringLiteral("按控件库的标识写出它的类型库和两个接口标识资源，供构建打包进 FlipPicture.ocx。"));
    commandLine.addArgument(QStringLiteral("文件夹"), QStringLiteral("写到这个文件夹里。"));
    commandLine.setArgumentCount(1, 1);
    commandLine.process(argc, argv);
    const QDir dir(commandLine.arguments().at(0));
    const com::ControlLibrary library = flipPictureIdentity();
    // && stops at the first file that fails: later ones are not written, those already written
    // stay, and exit code 1 tells the caller that the set is not complete.
    return write(dir.filePath("typelib.ftlb"), com::typeLibraryBytes(com::typeLibraryOf(library)))
                   && write(dir.filePath("iid.bin"), identifierResource(library.defaultInterface))
                   && write(dir.filePath("srciid.bin"), identifierResource(library.sourceInterface))
               ? 0
               : 1;
}

// makeResources DIR: writes FlipPicture's type library and its two interface identifier resources
// (the 32-bit length 16, then the identifier's bytes) into DIR, for packing into the library file.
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
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "makeResources: cannot write %s\n", qPrintable(path));
    return false;
}

QByteArray identifierResource(const com::IID &iid)
{
    QByteArray bytes;
    forms::LittleEndianWriter(bytes).put<std::uint32_t>(16).append(com::guidBytes(iid));
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeResources DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const com::ControlLibrary library = flipPictureIdentity();
    return write(dir.filePath("typelib.ftlb"), com::typeLibraryBytes(com::typeLibraryOf(library)))
                   && write(dir.filePath("iid.bin"), identifierResource(library.defaultInterface))
                   && write(dir.filePath("srciid.bin"), identifierResource(library.sourceInterface))
               ? 0
               : 1;
}

// writeSampleDatabase FILE: writes the income query's sample database, a Jet 3 file with the
// staff table. The file is replaced only when its bytes differ, so a build that runs this leaves
// an unchanged sample alone.
#include "StaffTable.h"
#include "core/CommandLine.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file may be missing or a regular file (through a link too). Anything else is refused
// before it is read: a FIFO would wait for a writer and a device such as /dev/zero never ends.
// Opened without blocking, so that a FIFO is not waited on here either.
bool refusedTarget(const QString &path)
{
    if (path.isEmpty())
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;  // missing, or unreadable: the write below says so
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return !regular;
}

} // namespace

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("writeSampleDatabase"),
                                   QStringLiteral("写出“查询”程序的示例数据库：带职工表的 Jet 3 文件；内容没变时不动原文件。"));
    commandLine.addArgument(QStringLiteral("文件"), QStringLiteral("要写的数据库文件。"));
    commandLine.setArgumentCount(1, 1);
    commandLine.process(argc, argv);
    const QString path = commandLine.arguments().at(0);
    if (refusedTarget(path)) {
        std::fprintf(stderr, "writeSampleDatabase: \"%s\" is not a regular file to write the database to\n",
                     qPrintable(path));
        return 2;
    }
    QByteArray bytes;
    try {
        bytes = jet::writeDatabase({staffTable()});
    } catch (const std::exception &error) {
        std::fprintf(stderr, "writeSampleDatabase: %s\n", error.what());
        return 1;
    }
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "writeSampleDatabase: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

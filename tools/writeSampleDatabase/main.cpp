// writeSampleDatabase FILE: writes the income query's sample database, a Jet 3 file with the
// staff table. The file is replaced only when its bytes differ, so a build that runs this leaves
// an unchanged sample alone.
#include "StaffTable.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: writeSampleDatabase FILE\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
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
        std::fprintf(stderr, "writeSampleDatabase: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

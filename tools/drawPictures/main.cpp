// drawPictures ROOT: writes every picture of the project below ROOT (the source tree).
// drawPictures --check ROOT: writes nothing; fails when a picture below ROOT differs from its drawing.
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    const bool check = argc == 3 && QByteArray(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: drawPictures [--check] SOURCE_ROOT\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[argc - 1]));
    int differing = 0;
    for (const PictureDrawing &picture : allPictures()) {
        const QByteArray bytes = picture.draw();
        const QString path = root.filePath(picture.path);
        QFile file(path);
        if (check) {
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) {
                std::fprintf(stderr, "%s differs from its drawing\n", qPrintable(picture.path));
                ++differing;
            }
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(picture.path));
    }
    return differing == 0 ? 0 : 1;
}

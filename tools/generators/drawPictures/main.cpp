// drawPictures ROOT: writes every picture of the project below ROOT (the source tree).
// drawPictures --check ROOT: writes nothing; fails when a picture below ROOT differs from its drawing.
#include "Pictures.h"
#include "core/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("drawPictures"),
                                   QStringLiteral("画出项目自己的图片（图标、示例图片、测试用的图片），写到源代码树里。"));
    const QString checkOnly = QStringLiteral("check");
    commandLine.addOption(QCommandLineOption(checkOnly, QStringLiteral("什么都不写；有图片与它的画法不同时失败。")));
    commandLine.addArgument(QStringLiteral("源代码树"), QStringLiteral("项目的根文件夹。"));
    commandLine.setArgumentCount(1, 1);
    commandLine.process(argc, argv);
    const bool check = commandLine.isSet(checkOnly);
    // The pictures go below the source tree named: an empty name would be the current folder.
    const QString tree = commandLine.arguments().at(0);
    if (tree.isEmpty() || !QFileInfo(tree).isDir()) {
        std::fprintf(stderr, "drawPictures: \"%s\" is not a folder (the project's source tree)\n", qPrintable(tree));
        return 2;
    }
    const QDir root(tree);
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

// writeJetFiles FOLDER [COUNT] [FIRST]: writes random Jet files into a folder, Jet 3 and Jet 4 for
// each seed from FIRST, COUNT of each, named by their format and seed (jet3-seed7.mdb). They seed
// the fuzz target of the Jet reader, and replay a seed that the differential test names.
#include "RandomTables.h"
#include "core/CommandLine.h"

#include <QDir>
#include <QSaveFile>
#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("writeJetFiles"),
                                   QStringLiteral("把随机表写成 Jet 3 和 Jet 4 文件，每个种子各一个，放进一个文件夹。"));
    commandLine.addArgument(QStringLiteral("文件夹"), QStringLiteral("要写入的文件夹，没有时新建。"));
    commandLine.addArgument(QStringLiteral("个数"), QStringLiteral("每种格式的文件个数，默认 20。"));
    commandLine.addArgument(QStringLiteral("起始种子"), QStringLiteral("第一个种子，默认 1。"));
    commandLine.setArgumentCount(1, 3);
    commandLine.process(argc, argv);
    const QStringList arguments = commandLine.arguments();
    bool countOk = true;
    bool firstOk = true;
    const int count = arguments.size() > 1 ? arguments.at(1).toInt(&countOk) : 20;
    const uint first = arguments.size() > 2 ? arguments.at(2).toUInt(&firstOk) : 1;
    if (!countOk || !firstOk || count < 0) {
        std::fprintf(stderr, "writeJetFiles: the count and the first seed are whole numbers\n");
        return 2;
    }
    const QDir folder(arguments.at(0));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "writeJetFiles: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint32_t seed = first + uint(i);
        for (const auto &[format, name] : {std::pair{jet::Format::Jet3, "jet3"}, std::pair{jet::Format::Jet4, "jet4"}}) {
            const QString path = folder.filePath(QStringLiteral("%1-seed%2.mdb").arg(QLatin1String(name)).arg(seed));
            QByteArray bytes;
            try {
                bytes = jet::randomDatabase(format, seed);
            } catch (const std::exception &error) {
                std::fprintf(stderr, "writeJetFiles: %s seed %u: %s\n", name, seed, error.what());
                return 1;
            }
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
                std::fprintf(stderr, "writeJetFiles: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}

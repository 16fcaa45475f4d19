// packResources OUT NAME EXT [--bitmap ID=FILE.bmp]... [--data TYPE/NAME=FILE]...
// Writes the resources of a deliverable: its version record (NAME, with EXT "exe" or "ocx") and the
// further bitmaps and data files named, in the layout that the runtime's resource reader reads.
#include "ResourceFileWriter.h"
#include "VersionRecordWriter.h"
#include "core/CommandLine.h"

#include <QFile>
#include <QString>
#include <cstdio>

namespace {

// Text that parses whole as a decimal int becomes a numeric identifier, anything else a named one:
// "12" gives the number 12, while "12a" and "LOGO" stay names. A number too large for an int also
// falls through to a name.
com::ResourceId idOf(const QString &text)
{
    bool number = false;
    const int id = text.toInt(&number);
    return number ? com::ResourceId(id) : com::ResourceId(text);
}

// Reports a failed open itself, so callers only return their exit code. `*bytes` is left as it was
// in that case.
bool readFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "packResources: cannot read %s\n", qPrintable(path));
        return false;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("packResources"),
                                   QStringLiteral("写出一个交付物的资源：它的版本记录，以及给出的位图和数据文件，"
                                                  "按运行时的资源读取器读的格式。"));
    const QString bitmapOption = QStringLiteral("bitmap");
    const QString dataOption = QStringLiteral("data");
    commandLine.addOption(QCommandLineOption(bitmapOption, QStringLiteral("再放一个位图资源（可以重复）。"),
                                             QStringLiteral("编号=文件.bmp")));
    commandLine.addOption(QCommandLineOption(dataOption, QStringLiteral("再放一个数据资源（可以重复）。"),
                                             QStringLiteral("类型/名称=文件")));
    commandLine.addArgument(QStringLiteral("输出文件"), QStringLiteral("要写的资源文件。"));
    commandLine.addArgument(QStringLiteral("名称"), QStringLiteral("交付物的名称，进版本记录。"));
    commandLine.addArgument(QStringLiteral("扩展名"), QStringLiteral("exe（程序）或 ocx（控件库）。"));
    // The at(0) to at(2) calls below need all three positional arguments to be there.
    commandLine.setArgumentCount(3, 3);
    commandLine.process(argc, argv);
    const QString output = commandLine.arguments().at(0);
    const QString name = commandLine.arguments().at(1);
    const QString extension = commandLine.arguments().at(2);
    // A value is split at its first '=' (and a data resource's type from its name at the first
    // '/' before it): identifiers hold neither, a file's path may.
    const auto split = [](const QString &value, QChar at, QString *left, QString *right) {
        // Rejects both a missing separator (-1) and an empty left part (0), leaving the outputs
        // unset. The right part may be empty or hold the separator again: "7=a=b.bmp" gives "7"
        // and "a=b.bmp".
        const qsizetype i = value.indexOf(at);
        if (i <= 0)
            return false;
        *left = value.left(i);
        *right = value.mid(i + 1);
        return true;
    };
    std::vector<com::Resource> resources;
    for (const QString &value : commandLine.parser().values(bitmapOption)) {
        QString id, file;
        QByteArray bytes;
        if (!split(value, QLatin1Char('='), &id, &file)) {
            std::fprintf(stderr, "packResources: --bitmap %s is not 编号=文件\n", qPrintable(value));
            // Exit code 2 marks a malformed option; files that cannot be read, converted or
            // written give 1.
            return 2;
        }
        if (!readFile(file, &bytes))
            return 1;
        // The resource holds the converted bytes, not the file as read; an empty optional means
        // the input was not accepted as a bitmap.
        const std::optional<QByteArray> bitmap = com::bitmapResourceOf(bytes);
        if (!bitmap) {
            std::fprintf(stderr, "packResources: %s is no bitmap file\n", qPrintable(file));
            return 1;
        }
        resources.push_back({com::kBitmapResource, idOf(id), com::kChineseSimplified, *bitmap});
    }
    for (const QString &value : commandLine.parser().values(dataOption)) {
        QString resource, file, type, resourceName;
        QByteArray bytes;
        // The order matters: the second split works on what the first one filled in.
        // "12/logo=img/a.png" gives "12/logo" and "img/a.png", then type 12 and name "logo", so
        // slashes in the path play no part.
        if (!split(value, QLatin1Char('='), &resource, &file) || !split(resource, QLatin1Char('/'), &type, &resourceName)) {
            std::fprintf(stderr, "packResources: --data %s is not 类型/名称=文件\n", qPrintable(value));
            return 2;
        }
        if (!readFile(file, &bytes))
            return 1;
        resources.push_back({idOf(type), idOf(resourceName), com::kChineseSimplified, bytes});
    }
    // Added whatever the options, so the list is never empty.
    resources.push_back({com::kVersionResource, 1, com::kChineseSimplified,
                         com::versionResourceBytes(com::deliverableVersionRecord(name, extension))});

    QFile out(output);
    const QByteArray bytes = com::resourceFileBytes(resources);
    // Opening for writing truncates the file, so this comes after every input has been read and
    // the bytes built: a bad input leaves an earlier output untouched. A short write counts as
    // failure.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "packResources: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}

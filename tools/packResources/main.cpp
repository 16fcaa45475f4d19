// packResources OUT NAME EXT [--bitmap ID FILE.bmp]... [--data TYPE NAME FILE]...
// Writes the resources of a deliverable: its version record (NAME, with EXT "exe" or "ocx") and the
// further bitmaps and data files named, in the layout that the runtime's resource reader reads.
#include "ResourceFileWriter.h"
#include "VersionRecordWriter.h"

#include <QFile>
#include <QString>
#include <cstdio>

namespace {

// Text that reads as a decimal int becomes a numeric id, and anything else stays a name: 101 is a
// number, LOGO a name. 3000000000 does not fit an int, so it is a name too.
com::ResourceId idOf(const QString &text)
{
    bool number = false;
    const int id = text.toInt(&number);
    return number ? com::ResourceId(id) : com::ResourceId(text);
}

// Prints its own message on failure and leaves *bytes alone, so callers only have to return. An
// empty file counts as read.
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
    if (argc < 4) {
        std::fprintf(stderr, "usage: packResources OUT NAME EXT [--bitmap ID FILE]... [--data TYPE NAME FILE]...\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString extension = QString::fromLocal8Bit(argv[3]);
    std::vector<com::Resource> resources;
    // The header has no step: each branch moves i past its option and the values of that option, 3
    // places for --bitmap and 4 for --data.
    for (int i = 4; i < argc;) {
        const QByteArray option = argv[i];
        QByteArray bytes;
        // The bound makes sure that both values exist before they are read. An option with too few
        // values falls through to the last branch and is reported as unexpected.
        if (option == "--bitmap" && i + 2 < argc) {
            if (!readFile(QString::fromLocal8Bit(argv[i + 2]), &bytes))
                return 1;
            // A bitmap is stored as the bytes this call returns, whereas --data stores its file
            // unchanged.
            const std::optional<QByteArray> bitmap = com::bitmapResourceOf(bytes);
            if (!bitmap) {
                std::fprintf(stderr, "packResources: %s is no bitmap file\n", argv[i + 2]);
                return 1;
            }
            resources.push_back({com::kBitmapResource, idOf(QString::fromLocal8Bit(argv[i + 1])),
                                 com::kChineseSimplified, *bitmap});
            i += 3;
        } else if (option == "--data" && i + 3 < argc) {
            if (!readFile(QString::fromLocal8Bit(argv[i + 3]), &bytes))
                return 1;
            resources.push_back({idOf(QString::fromLocal8Bit(argv[i + 1])), idOf(QString::fromLocal8Bit(argv[i + 2])),
                                 com::kChineseSimplified, bytes});
            i += 4;
        } else {
            std::fprintf(stderr, "packResources: unexpected %s\n", argv[i]);
            return 2;
        }
    }
    // Added on every run, after the resources from the options, under the number 1 by which
    // readResources --check-version looks it up.
    resources.push_back({com::kVersionResource, 1, com::kChineseSimplified,
                         com::versionResourceBytes(com::deliverableVersionRecord(name, extension))});

    QFile out(QString::fromLocal8Bit(argv[1]));
    // The bytes are complete before the open below empties OUT, so a bad option or an unreadable
    // input leaves an earlier OUT as it was.
    const QByteArray bytes = com::resourceFileBytes(resources);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "packResources: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

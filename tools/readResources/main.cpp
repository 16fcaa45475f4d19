// readResources FILE: lists the resources embedded in a program or library file.
// readResources --check-version FILE NAME EXT: fails unless FILE carries the version record of the
// deliverable NAME (EXT "exe" for a program, "ocx" for a control library).
#include "com/ElfSections.h"
#include "com/Resources.h"
#include "com/VersionRecord.h"

#include <QString>
#include <cstdio>

namespace {

// Names are quoted, so that the number 1 and a name made of the digit 1 look different in the
// listing.
QString idText(const com::ResourceId &id)
{
    return id.isNumber() ? QString::number(id.number) : QLatin1Char('"') + id.text + QLatin1Char('"');
}

// Returns the exit code of the tool. A record that is absent or does not parse ends the check at
// once, as there is nothing to compare; after that every mismatch is reported before the function
// returns 1.
int checkVersion(const std::vector<com::Resource> &resources, const QString &name, const QString &extension)
{
    const com::Resource *resource = com::findResource(resources, com::kVersionResource, 1);
    if (!resource) {
        std::fprintf(stderr, "no version record\n");
        return 1;
    }
    const std::optional<com::VersionRecord> record = com::readVersionResource(resource->data);
    if (!record) {
        std::fprintf(stderr, "the version record does not read\n");
        return 1;
    }
    const bool library = extension == QLatin1String("ocx");
    // Compared as a whole with the record's list, so the order counts as well as the keys and
    // values, and an extra string is a fault. For prjSketch and exe the last entry is
    // prjSketch.exe.
    std::vector<std::pair<QString, QString>> strings = {
        {"ProductName", name},       {"InternalName", name},
        {"FileVersion", "1.00"},     {"ProductVersion", "1.00"},
        {"OriginalFilename", name + "." + extension},
    };
    // The value is empty, so what counts is that the key stands at the end; a program that carries
    // it fails the comparison.
    if (library)
        strings.emplace_back("OLESelfRegister", "");
    int faults = 0;
    // Counts faults instead of returning, so that one run shows all of them.
    auto expect = [&](bool holds, const char *what) {
        if (!holds) {
            std::fprintf(stderr, "version record: %s\n", what);
            ++faults;
        }
    };
    const std::array<std::uint16_t, 4> one{1, 0, 0, 0};
    expect(record->fileVersion == one, "file version is not 1.0.0.0");
    expect(record->productVersion == one, "product version is not 1.0.0.0");
    expect(record->isLibrary == library, "file type");
    expect(record->language == 0x0804 && record->codePage == 1200, "language and code page");
    // The language is held twice, in the record and on the resource around it, and the two are
    // checked separately.
    expect(resource->language == 0x0804, "resource language");
    expect(record->strings == strings, "strings");
    // Printed even after faults, so that the strings found can be set against the messages on
    // standard error.
    for (const auto &[key, value] : record->strings)
        std::printf("%s = \"%s\"\n", qPrintable(key), qPrintable(value));
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool check = argc == 5 && QByteArray(argv[1]) == "--check-version";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: readResources [--check-version] FILE [NAME EXT]\n");
        return 2;
    }
    // With --check-version the file moves one place along, and NAME and EXT follow it.
    const QString path = QString::fromLocal8Bit(argv[check ? 2 : 1]);
    std::vector<com::Resource> resources;
    const com::HRESULT read = com::readEmbeddedResources(path, &resources);
    // Tested before the general failure below, which would otherwise catch this code too and hide
    // the more exact message. The shift by 20 turns bytes into MiB: 1048576 gives 1.
    if (read == com::CO_E_DLLNOTFOUND) {
        std::fprintf(stderr, "%s: not a library or program file that can be read (a regular file of at most %lld MiB)\n",
                     qPrintable(path), static_cast<long long>(com::kLargestLibraryFile >> 20));
        return 1;
    }
    if (com::failed(read)) {
        std::fprintf(stderr, "%s: no resources read\n", qPrintable(path));
        return 1;
    }
    if (check)
        return checkVersion(resources, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    // A file whose resources were read but number none prints nothing and still ends with 0.
    for (const com::Resource &resource : resources)
        std::printf("type %s name %s language 0x%04X: %lld bytes\n", qPrintable(idText(resource.type)),
                    qPrintable(idText(resource.name)), resource.language, static_cast<long long>(resource.data.size()));
    return 0;
}

// readResources FILE: lists the resources embedded in a program or library file.
// readResources --check-version FILE NAME EXT: fails unless FILE carries the version record of the
// deliverable NAME (EXT "exe" for a program, "ocx" for a control library).
#include "com/ElfSections.h"
#include "com/Resources.h"
#include "core/CommandLine.h"
#include "core/Version.h"
#include "com/VersionRecord.h"

#include <QString>
#include <cstdio>

namespace {

// Numbers print bare and texts in quotes, so the number 1 and the text "1" stay apart in a
// listing.
QString idText(const com::ResourceId &id)
{
    return id.isNumber() ? QString::number(id.number) : QLatin1Char('"') + id.text + QLatin1Char('"');
}

// Looks up the version resource under the name 1, decodes it and compares it field by field with
// what NAME and EXT call for. The result is the exit status. A record that is absent or does not
// decode ends the check at once; later mismatches are all reported first.
int checkVersionRecord(const std::vector<com::Resource> &resources, const QString &name, const QString &extension)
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
    // The lists are compared as whole vectors, so order counts as well as content. NAME "Demo"
    // with EXT "ocx" expects OriginalFilename "Demo.ocx".
    std::vector<std::pair<QString, QString>> strings = {
        {"ProductName", name},       {"InternalName", name},
        {"FileVersion", forms::versionRecordText()}, {"ProductVersion", forms::versionRecordText()},
        {"OriginalFilename", name + "." + extension},
    };
    // This pair must come last, and only for a library: a program's record that carries it fails
    // the comparison.
    if (library)
        strings.emplace_back("OLESelfRegister", "");
    int faults = 0;
    // Counts a mismatch and carries on, so one run shows every field that differs.
    auto expect = [&](bool holds, const char *what) {
        if (!holds) {
            std::fprintf(stderr, "version record: %s\n", what);
            ++faults;
        }
    };
    // The suite's one version, from project().
    const std::array<std::uint16_t, 4> version = forms::versionNumbers();
    expect(record->fileVersion == version, "file version is not the suite's");
    expect(record->productVersion == version, "product version is not the suite's");
    expect(record->isLibrary == library, "file type");
    expect(record->language == 0x0804 && record->codePage == 1200, "language and code page");
    // The language is held twice, in the decoded record and on the resource around it, and both
    // are checked.
    expect(resource->language == 0x0804, "resource language");
    expect(record->strings == strings, "strings");
    // The strings found are printed even after a mismatch, on standard output, apart from the
    // faults on standard error.
    for (const auto &[key, value] : record->strings)
        std::printf("%s = \"%s\"\n", qPrintable(key), qPrintable(value));
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("readResources"),
                                   QStringLiteral("列出一个构建出来的文件所带的资源；或核对它的版本记录。"));
    const QString checkVersion = QStringLiteral("check-version");
    commandLine.addOption(QCommandLineOption(checkVersion, QStringLiteral("核对版本记录：文件之后给出名称和扩展名（exe 或 ocx）。")));
    commandLine.addArgument(QStringLiteral("文件"), QStringLiteral("程序或控件库的文件。"));
    commandLine.addArgument(QStringLiteral("[名称 扩展名]"), QStringLiteral("与 --check-version 一起：版本记录应有的名称和扩展名。"));
    // This range only spans both forms of the command. Two arguments pass here and are refused by
    // the exact count below.
    commandLine.setArgumentCount(1, 3);
    commandLine.process(argc, argv);
    const bool check = commandLine.isSet(checkVersion);
    const QStringList arguments = commandLine.arguments();
    // The exact count keeps the indexing of arguments below in range. Wrong usage exits with 2, a
    // failed read or check with 1.
    if (arguments.size() != (check ? 3 : 1)) {
        std::fprintf(stderr, "readResources: %s；用 --help 查看用法\n",
                     check ? "--check-version 需要文件、名称和扩展名" : "只给一个文件");
        return 2;
    }
    const QString &path = arguments[0];
    std::vector<com::Resource> resources;
    const com::HRESULT read = com::readEmbeddedResources(path, &resources);
    // Tested before the general failure so that it gets the message with the size limit. The shift
    // by 20 turns bytes into MiB: 67108864 becomes 64.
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
        return checkVersionRecord(resources, arguments[1], arguments[2]);
    // A file read without any resources prints nothing and still succeeds.
    for (const com::Resource &resource : resources)
        std::printf("type %s name %s language 0x%04X: %lld bytes\n", qPrintable(idText(resource.type)),
                    qPrintable(idText(resource.name)), resource.language, static_cast<long long>(resource.data.size()));
    return 0;
}

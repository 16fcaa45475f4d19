#include "files/DriveMap.h"

#include "core/RuntimeError.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace forms {

namespace {

// A folder with one separator after it: the root "/" already has its own.
QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString DriveMap::samplesFolder(const QString &executableFolder)
{
    // The tools on the path are in bin/, the programs in the suite's own library folder. The
    // fixed paths begin with the folder "coursework", and installed that is the suite's own data
    // folder, share/coursework: so the samples' root is share/.
    for (const QString &relative : {QStringLiteral("../share"), QStringLiteral(FORMS_SAMPLES_FROM_PROGRAMS)}) {
        const QString installed = QDir::cleanPath(executableFolder + QLatin1Char('/') + relative);
        if (!executableFolder.isEmpty() && QFileInfo(installed + QStringLiteral("/coursework")).isDir())
            return installed;
    }
    return QDir::cleanPath(QStringLiteral(FORMS_SAMPLES_DIR));
}

QString DriveMap::defaultRoot(QChar drive)
{
    // "d:\" is where a user saves: their documents, never the shipped samples.
    if (drive.toUpper() == QLatin1Char('D')) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QDir::cleanPath(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
    }
    return samplesFolder(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

QString DriveMap::root(QChar drive)
{
    const SettingsFile settings = readRuntimeSettings();
    reportSettingsProblem(settings, QStringLiteral("，驱动器映射用默认值。"));
    // The letter in either case; the value is one path whatever it holds.
    const QString key = QStringLiteral("drives/%1").arg(drive.toUpper());
    std::optional<QString> mapped = settings.value(key);
    if (!mapped)
        mapped = settings.value(QStringLiteral("drives/%1").arg(drive.toLower()));
    if (!mapped || mapped->isEmpty())
        return defaultRoot(drive);
    // A relative folder would depend on where the program was started from, and one that begins
    // with ":" would name the toolkit's embedded resources.
    if (!mapped->startsWith(QLatin1Char('/')) || mapped->contains(QChar(0)))
        throw Error::pathNotFound(QStringLiteral("设置 %1 的文件夹“%2”须为绝对路径（设置文件“%3”）")
                                      .arg(key, *mapped, QDir::toNativeSeparators(settings.path())));
    return QDir::cleanPath(*mapped);
}

QString DriveMap::resolve(const QString &fixedPath)
{
    QString rest = fixedPath;
    QChar drive = QLatin1Char('C');
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':') && rest.at(0).isLetter() && rest.at(0).unicode() < 128) {
        drive = rest.at(0);
        rest = rest.mid(2);
    }
    const QString base = root(drive);
    QString local = base;
    // Either separator, as one: a plain split, since a pattern's first use compiles it, which costs
    // the start-up of a program that opens its file as it loads.
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    bool existing = true;
    for (const QString &part : parts) {
        // "." and ".." would step around the map; a NUL cannot name a file.
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QChar(0)))
            throw Error::pathNotFound(fixedPath);
        QString matched = part;
        if (existing) {
            const QDir dir(local);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const auto found = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
                return entry.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (found != entries.end())
                matched = *found;
            else
                existing = false;
        }
        local = withSeparator(local) + matched;
    }
    // A link inside the samples may not lead out of them either.
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    QString existingPart = local;
    while (!QFileInfo::exists(existingPart) && existingPart.size() > base.size())
        existingPart = QFileInfo(existingPart).path();
    const QString canonical = QFileInfo(existingPart).canonicalFilePath();
    if (!canonical.isEmpty() && !canonicalBase.isEmpty() && canonical != canonicalBase
        && !canonical.startsWith(withSeparator(canonicalBase)))
        throw Error::pathNotFound(fixedPath);
    return local;
}

QString DriveMap::resolveExisting(const QString &fixedPath)
{
    const QString local = resolve(fixedPath);
    if (!QFileInfo(local).isFile())
        throw Error::fileNotFound(fixedPath);
    return local;
}

} // namespace forms

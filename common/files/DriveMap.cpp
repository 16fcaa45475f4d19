#include "files/DriveMap.h"

#include "core/RuntimeError.h"
#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace forms {

QString DriveMap::root(QChar drive)
{
    const QString key = QStringLiteral("drives/%1").arg(drive.toUpper());
    const QString mapped = runtimeSettings()->value(key).toString();
    if (!mapped.isEmpty())
        return QDir::cleanPath(mapped);
    // Drive D is where a user saves: never into the samples the project ships.
    if (drive.toUpper() == QLatin1Char('D')) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QDir::cleanPath(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
    }
    return QDir::cleanPath(QStringLiteral(FORMS_SAMPLES_DIR));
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
    const QStringList parts = rest.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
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
        local += QLatin1Char('/') + matched;
    }
    // A link inside the samples may not lead out of them either.
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    QString existingPart = local;
    while (!QFileInfo::exists(existingPart) && existingPart.size() > base.size())
        existingPart = QFileInfo(existingPart).path();
    const QString canonical = QFileInfo(existingPart).canonicalFilePath();
    if (!canonical.isEmpty() && !canonicalBase.isEmpty() && canonical != canonicalBase
        && !canonical.startsWith(canonicalBase + QLatin1Char('/')))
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

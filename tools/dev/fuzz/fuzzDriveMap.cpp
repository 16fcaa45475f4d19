// libFuzzer target: the drive map, from a hand-written setting value and a fixed path. Whatever
// they hold, nothing resolves outside the folder that the drive maps to, and nothing but a
// runtime error comes out.
#include "FuzzSetup.h"

#include "files/DriveMap.h"
#include "core/RuntimeError.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

QString gMapped;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString folder = fuzz::setUpFolders();
    gMapped = folder + QStringLiteral("/mapped");
    QDir(gMapped).mkpath(QStringLiteral("Coursework/第3章"));
    QDir(gMapped).mkpath(QStringLiteral("Coursework/sub"));
    fuzz::writeFile(gMapped + QStringLiteral("/Coursework/第3章/Flag.GIF"), "x");
    QFile::link(QStringLiteral("/"), gMapped + QStringLiteral("/Coursework/out"));
    QFile::link(QStringLiteral("."), gMapped + QStringLiteral("/Coursework/loop"));
    QFile::link(QStringLiteral("../.."), gMapped + QStringLiteral("/Coursework/sub/up"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [line, rest] = fuzz::splitAtLine(reinterpret_cast<const char *>(data), size);
    // A value that begins with "+" continues the mapped folder's own path (a slash, "/./", a name),
    // so that the fixed paths meet real folders.
    QByteArray value = line;
    if (value.startsWith('+'))
        value = QFile::encodeName(gMapped) + value.mid(1);
    fuzz::writeFile(forms::runtimeSettingsPath(), "[drives]\nE=" + value + "\n");
    const QString fixed = QString::fromUtf8(rest);
    QString local;
    try {
        local = forms::DriveMap::resolve(fixed);
    } catch (const forms::RuntimeError &error) {
        fuzz::check(error.number() == 76, "only path not found", QString::fromUtf8(error.what()));
        return 0;
    }
    QChar drive = QLatin1Char('C');
    if (fixed.size() >= 2 && fixed.at(1) == QLatin1Char(':') && fixed.at(0).isLetter() && fixed.at(0).unicode() < 128)
        drive = fixed.at(0);
    const QString root = QFileInfo(forms::DriveMap::root(drive)).canonicalFilePath();
    if (root.isEmpty())
        return 0;
    QString existing = local;
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString within = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    fuzz::check(canonical.isEmpty() || canonical == root || canonical.startsWith(within), "resolved outside the map",
          fixed + QStringLiteral(" -> ") + local);
    return 0;
}

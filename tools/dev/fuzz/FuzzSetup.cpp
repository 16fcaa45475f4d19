/*
 * Prepares a fuzz process and reports its findings: setUpFolders runs once before inputs that read
 * settings, splitAtLine cuts each input, and check ends the process on a broken rule.
 */
#include "FuzzSetup.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

QString setUpFolders()
{
    // Being static, the folder outlives the call and is deleted at normal exit; an abort in check
    // leaves it behind.
    static QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("config/coursework"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    forms::setSettingsReporter([](const QString &) {});
    return folder.path();
}

Split splitAtLine(const char *data, std::size_t size)
{
    const QByteArray all(data, qsizetype(size));
    const qsizetype end = all.indexOf('\n');
    if (end < 0)
        return {all, {}};
    return {all.left(end), all.mid(end + 1)};
}

void check(bool holds, const char *what, const QString &detail)
{
    if (holds)
        return;
    // The abort makes libFuzzer save the current input as a crash.
    std::fprintf(stderr, "disagreement: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace fuzz

/*
 * Reads the table of deliverables from an embedded resource, works out the commands that start
 * each one, and runs them. startOf() looks programs and libraries up relative to the launcher's
 * folder and, when one is not found, puts the reason in `missing`. run() hands that reason back
 * without starting anything; otherwise it waits for the preparatory commands and leaves the last
 * one running by itself.
 */
#include "Suite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace suite {

namespace {

// Candidates are tried in order and the first match wins; an empty text means that none matched.
// isFile() is needed beside isExecutable(), because a folder usually has the execute permission
// too.
QString firstExecutable(const QString &launcherDir, const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        const QFileInfo file(QDir(launcherDir).filePath(candidate));
        if (file.isFile() && file.isExecutable())
            return file.canonicalFilePath();
    }
    return {};
}

// Differs from firstExecutable() in not asking for the execute permission, which a library need
// not have.
QString firstFile(const QString &launcherDir, const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        const QFileInfo file(QDir(launcherDir).filePath(candidate));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

// The control library's file, in the build tree or where the suite installs it.
QStringList libraryCandidates(const QString &name)
{
    // For a name X the order is ../X/X.ocx, ../X/libX.so, then the same two file names in the
    // suite's library folder, so a build tree's copy wins over an installed one.
    QStringList candidates;
    for (const QString &folder : {QStringLiteral("../%1").arg(name), QStringLiteral(SUITE_LIBRARY_DIR_FROM_BIN)})
        for (const QString &file : {QStringLiteral("%1.ocx").arg(name), QStringLiteral("lib%1.so").arg(name)})
            candidates << folder + QLatin1Char('/') + file;
    return candidates;
}

} // namespace

QList<Deliverable> deliverables()
{
    QFile table(QStringLiteral(":/launcher/deliverables.tsv"));
    table.open(QIODevice::ReadOnly | QIODevice::Text);
    QList<Deliverable> rows;
    for (const QString &line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Five columns are required. The sixth, the host command, may be left out: value(5) then
        // gives an empty text, which startOf() takes to mean a program that runs by itself.
        if (cells.size() < 5)
            continue;
        rows << Deliverable{cells[0], cells[1], cells[2], cells[3], cells[4], cells.value(5)};
    }
    return rows;
}

Start startOf(const Deliverable &deliverable, const QString &launcherDir)
{
    Start start;
    if (deliverable.host.isEmpty()) {
        const QString program =
            firstExecutable(launcherDir, {QStringLiteral(SUITE_LIBRARY_DIR_FROM_BIN "/%1").arg(deliverable.name),
                                          QStringLiteral("../%1/%1").arg(deliverable.name)});
        if (program.isEmpty())
            start.missing = QStringLiteral("未构建：找不到程序 %1").arg(deliverable.name);
        else
            start.commands << QStringList{program};
        return start;
    }
    const QString library = firstFile(launcherDir, libraryCandidates(deliverable.name));
    // A host text `a --x {library} && b` becomes two commands, [path of a, --x, path of the
    // library] and [path of b]. The words are split before {library} is replaced, so a library
    // path with spaces stays one argument.
    for (const QString &command : deliverable.host.split(QStringLiteral("&&"))) {
        QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString tool = firstExecutable(launcherDir, {QStringLiteral(SUITE_LIBRARY_DIR_FROM_BIN "/%1").arg(words[0]),
                                                           QStringLiteral("../tools/%1").arg(words[0])});
        if (tool.isEmpty()) {
            start.missing = QStringLiteral("未构建：找不到宿主程序 %1").arg(words[0]);
            return start;
        }
        words[0] = tool;
        words.replaceInStrings(QStringLiteral("{library}"), library);
        start.commands << words;
    }
    // The commands are already filled in at this point; the non-empty `missing` is what keeps
    // run() from starting them without a library.
    if (library.isEmpty())
        start.missing = QStringLiteral("未构建：找不到控件库 %1").arg(deliverable.name);
    return start;
}

QString run(const Start &start)
{
    if (!start.missing.isEmpty() || start.commands.isEmpty())
        return start.missing;
    // Stops before the last command, so a start with a single command skips this loop. The caller
    // is blocked for up to 30 seconds a step, and a failed step ends the run before the commands
    // that depend on it.
    for (qsizetype i = 0; i + 1 < start.commands.size(); ++i) {
        QProcess step;
        step.setProcessChannelMode(QProcess::ForwardedChannels);
        step.start(start.commands[i].first(), start.commands[i].mid(1));
        if (!step.waitForFinished(30000) || step.exitStatus() != QProcess::NormalExit || step.exitCode() != 0)
            return QStringLiteral("%1 失败").arg(start.commands[i].join(QLatin1Char(' ')));
    }
    const QStringList &last = start.commands.last();
    if (!QProcess::startDetached(last.first(), last.mid(1)))
        return QStringLiteral("无法启动 %1").arg(last.first());
    return {};
}

} // namespace suite

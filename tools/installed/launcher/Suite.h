#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The suite's deliverables, read from the table that the build, the launcher, the desktop entries,
// the screenshots and the end-to-end checks share (deliverables.tsv), and how to start each from the folder the launcher
// runs in: a build tree (tools/coursework beside prjX/prjX) or an installed suite (the launcher in
// bin/, the programs in the suite's own library folder).
namespace suite {

struct Deliverable {
    QString name;         // the deliverable's name: the folder, the program's file
    QString caption;      // the caption of its start-up form
    QString englishName;
    QString description;  // one line, in Chinese
    QString summary;      // the same in English
    QString host;         // for the control library: the command line that shows it, else empty
};

QList<Deliverable> deliverables();

// What choosing a deliverable runs: every command but the last to its end (registering the
// control library), then the last as a process of its own. `missing` says why it cannot start.
struct Start {
    QList<QStringList> commands;
    QString missing;
};

Start startOf(const Deliverable &deliverable, const QString &launcherDir);

// Runs a start; returns what went wrong, or an empty text.
QString run(const Start &start);

} // namespace suite

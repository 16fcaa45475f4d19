#pragma once

#include <QString>

namespace forms {

// The programs name fixed paths with a drive letter and backslashes ("e:\coursework\..."). Each
// drive maps to a folder: the setting "drives/<letter>" of the runtime's settings (the letter in
// either case, the value one absolute path whatever it holds), or by default the samples that the
// project ships, but for D, the user's documents. Names match case-insensitively, as on the
// original file system, and nothing resolves outside the mapped folder.
class DriveMap {
public:
    // The folder that a drive letter maps to. A mapping to a relative path raises "path not
    // found" (76) naming the setting.
    static QString root(QChar drive);

    // Where a drive points without a mapping: D at the user's documents folder (the home folder
    // where there is none), every other drive at the samples.
    static QString defaultRoot(QChar drive);

    // The samples of a suite whose programs are in the given folder: share/ of the install, whose
    // share/coursework/ holds them (the fixed paths' "coursework" folder), seen from bin/ or from
    // the suite's library folder where the programs are; else those of the source tree it was
    // built from.
    static QString samplesFolder(const QString &executableFolder);

    // The local path of a fixed path: the existing part matched case-insensitively, the rest as
    // written. A path that would leave the mapped folder raises "path not found" (76).
    static QString resolve(const QString &fixedPath);

    // As resolve, and the file must exist: "file not found" (53) otherwise.
    static QString resolveExisting(const QString &fixedPath);
};

} // namespace forms

#pragma once

#include <QString>

namespace forms {

// The programs name fixed paths with a drive letter and backslashes ("e:\coursework\..."). Each
// drive maps to a folder: the setting "drives/<letter>" of the runtime's settings, or by default
// the samples that the project ships, except drive D, the user's own: the documents folder, or
// the home folder where there is none. Names match case-insensitively, as on the original file
// system, and nothing resolves outside the mapped folder.
class DriveMap {
public:
    // The folder that a drive letter maps to.
    static QString root(QChar drive);

    // The local path of a fixed path: the existing part matched case-insensitively, the rest as
    // written. A path that would leave the mapped folder raises "path not found" (76).
    static QString resolve(const QString &fixedPath);

    // As resolve, and the file must exist: "file not found" (53) otherwise.
    static QString resolveExisting(const QString &fixedPath);
};

} // namespace forms

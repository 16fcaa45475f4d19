#pragma once

#include <QByteArray>
#include <QString>

// What the fuzz targets share: a settings folder and a mapped folder of their own, and the input
// cut into a setting's value and what follows it.
namespace fuzz {

// A fresh temporary folder for the process, with a settings folder in it; the runtime's problems
// with settings files go nowhere.
QString setUpFolders();

// The input's first line and the rest.
struct Split {
    QByteArray line;
    QByteArray rest;
};
Split splitAtLine(const char *data, std::size_t size);

// Stops the run, as a finding, where the code disagrees with what it should do.
void check(bool holds, const char *what, const QString &detail);

// Writes bytes into a file, whole.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace fuzz

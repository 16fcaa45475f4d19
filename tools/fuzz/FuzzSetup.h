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

// Writes bytes into a file, whole.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace fuzz

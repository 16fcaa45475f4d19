/*
 * Reads and writes whole files for tests, turning a file that cannot be opened into a marker text
 * and a failed or short write into a recorded failure after which the test runs on.
 */
#include "testing/Files.h"

#include <QFile>
#include <gtest/gtest.h>

namespace forms::testing {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

} // namespace forms::testing

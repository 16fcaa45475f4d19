#include "files/OutputFile.h"

#include "core/Program.h"
#include "core/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <cerrno>
#include <map>
#include <memory>

namespace forms {

namespace {

using OpenFiles = std::map<int, std::unique_ptr<QSaveFile>>;

OpenFiles &openFiles()
{
    static OpenFiles open;
    return open;
}

QSaveFile &openFile(int fileNumber)
{
    OpenFiles &files = openFiles();
    const auto found = files.find(fileNumber);
    if (found == files.end())
        throw Error::badFileNumber();
    return *found->second;
}

RuntimeError writeFailure(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? Error::diskFull() : Error::deviceIOError();
}

} // namespace

void openForOutput(int fileNumber, const QString &path)
{
    OpenFiles &files = openFiles();
    if (files.count(fileNumber))
        throw Error::fileAlreadyOpen();
    const QFileInfo target(path);
    if (path.isEmpty() || !target.dir().exists())
        throw Error::pathNotFound(path);
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (target.isDir() || (target.exists() && !(target.permissions() & writable)))
        throw Error::pathFileAccessError(path);
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        throw Error::pathFileAccessError(path);
    // Ending the program closes the file as a close would, if it is still open then.
    Program::atEnd([fileNumber, opened = QPointer<QSaveFile>(file.get())] {
        const auto found = openFiles().find(fileNumber);
        if (opened && found != openFiles().end() && found->second.get() == opened) {
            found->second->commit();
            openFiles().erase(found);
        }
    });
    files.emplace(fileNumber, std::move(file));
}

void writeBytes(int fileNumber, const QByteArray &bytes)
{
    QSaveFile &file = openFile(fileNumber);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        abandonFile(fileNumber);
        throw writeFailure(error);
    }
}

void closeFile(int fileNumber)
{
    QSaveFile &file = openFile(fileNumber);
    errno = 0;
    const bool flushed = file.flush();
    const int flushError = errno;
    const bool committed = flushed && file.commit();
    const int commitError = errno;
    openFiles().erase(fileNumber);
    if (!committed)
        throw writeFailure(flushed ? commitError : flushError);
}

void abandonFile(int fileNumber)
{
    OpenFiles &files = openFiles();
    const auto found = files.find(fileNumber);
    if (found == files.end())
        return;
    found->second->cancelWriting();
    files.erase(found);  // the new file beside the target is removed, the target untouched
}

bool isFileOpen(int fileNumber) { return openFiles().count(fileNumber) != 0; }

} // namespace forms

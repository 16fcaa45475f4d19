#include "files/OutputFile.h"

#include "core/Program.h"
#include "core/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

namespace {

// A file open for output: a new file that replaces the target when closed, or the target itself,
// written in place where a replacement would lose something of it.
struct OutputTarget {
    std::unique_ptr<QFileDevice> device;
    bool inPlace = false;
};

using OpenFiles = std::map<int, OutputTarget>;

OpenFiles &openFiles()
{
    static OpenFiles open;
    return open;
}

QFileDevice &openFile(int fileNumber)
{
    OpenFiles &files = openFiles();
    const auto found = files.find(fileNumber);
    if (found == files.end())
        throw Error::badFileNumber();
    return *found->second.device;
}

RuntimeError writeFailure(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? Error::diskFull() : Error::deviceIOError();
}

// The group a new file in the folder gets: the folder's own where it passes its group on.
gid_t groupOfNewFile(const QString &folder)
{
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISGID))
        return dir.st_gid;
    return ::getegid();
}

// The existing target opened for writing from its start, emptied: the same file (its owner, its
// other names), checked once more after opening so that nothing put in its place is written.
std::unique_ptr<QFile> openInPlace(const QString &path, const struct stat &checked)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw Error::pathFileAccessError(path);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != checked.st_dev
        || opened.st_ino != checked.st_ino || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        throw Error::pathFileAccessError(path);
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error::pathFileAccessError(path);
    }
    return file;
}

// Flushes and closes the file, the target replaced where it is a new one; false with errno set
// when a byte did not reach the disk.
bool finish(OutputTarget &target)
{
    errno = 0;
    if (!target.device->flush())
        return false;
    if (!target.inPlace)
        return static_cast<QSaveFile &>(*target.device).commit();
    if (::fsync(target.device->handle()) != 0)
        return false;
    target.device->close();
    return true;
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
    OutputTarget output;
    struct stat existing {};
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0) {
        // Only a regular file is replaced or written: a device, a pipe or a folder never.
        if (!S_ISREG(existing.st_mode) || !(existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
            throw Error::pathFileAccessError(path);
        // A new file in its place would be the saver's, and would take one name from a file
        // that has several: so the file itself is written.
        output.inPlace = existing.st_nlink > 1 || existing.st_uid != ::geteuid()
                         || existing.st_gid != groupOfNewFile(QFileInfo(target.canonicalFilePath()).absolutePath());
    } else if (errno == ELOOP) {
        throw Error::pathFileAccessError(path);  // a link that leads round to itself
    }
    if (output.inPlace) {
        output.device = openInPlace(path, existing);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        // A folder that takes no new file: the file, where it may be written, is written itself.
        file->setDirectWriteFallback(true);
        if (!file->open(QIODevice::WriteOnly))
            throw Error::pathFileAccessError(path);
        output.device = std::move(file);
    }
    // Ending the program closes the file as a close would, if it is still open then.
    Program::atEnd([fileNumber, opened = QPointer<QFileDevice>(output.device.get())] {
        const auto found = openFiles().find(fileNumber);
        if (opened && found != openFiles().end() && found->second.device.get() == opened) {
            finish(found->second);
            openFiles().erase(found);
        }
    });
    files.emplace(fileNumber, std::move(output));
}

void writeBytes(int fileNumber, const QByteArray &bytes)
{
    QFileDevice &file = openFile(fileNumber);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        abandonFile(fileNumber);
        throw writeFailure(error);
    }
}

void closeFile(int fileNumber)
{
    openFile(fileNumber);
    const auto found = openFiles().find(fileNumber);
    const bool finished = finish(found->second);
    const int error = errno;
    openFiles().erase(found);
    if (!finished)
        throw writeFailure(error);
}

void abandonFile(int fileNumber)
{
    OpenFiles &files = openFiles();
    const auto found = files.find(fileNumber);
    if (found == files.end())
        return;
    // A new file beside the target is removed, the target untouched; a file written in place
    // keeps what reached it.
    if (!found->second.inPlace)
        static_cast<QSaveFile &>(*found->second.device).cancelWriting();
    files.erase(found);
}

bool isFileOpen(int fileNumber) { return openFiles().count(fileNumber) != 0; }

} // namespace forms

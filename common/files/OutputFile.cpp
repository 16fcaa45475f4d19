#include "files/OutputFile.h"

#include "core/Program.h"
#include "core/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

namespace {

// A file open for output. Most targets are replaced: what is written goes to a new file beside
// the target, which takes the target's place when closed. Where a new file would lose something
// of the target, or the folder takes no new file, the target is written in place at the close,
// from what was collected in memory: the old bytes stay until the whole new content is known and
// its room is reserved.
struct OutputTarget {
    std::unique_ptr<QSaveFile> replacement;
    int inPlace = -1;  // the target's descriptor, when written in place
    QByteArray content;  // what goes in place
    unsigned long long serial = 0;  // which opening of the number this is
};

using OpenFiles = std::map<int, OutputTarget>;

OpenFiles &openFiles()
{
    static OpenFiles open;
    return open;
}

OutputTarget &openFile(int fileNumber)
{
    OpenFiles &files = openFiles();
    const auto found = files.find(fileNumber);
    if (found == files.end())
        throw Error::badFileNumber();
    return found->second;
}

RuntimeError writeFailure(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? Error::diskFull() : Error::deviceIOError();
}

bool isSpaceError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// The group a new file in the folder gets: the folder's own where it passes its group on.
gid_t groupOfNewFile(const QString &folder)
{
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISGID))
        return dir.st_gid;
    return ::getegid();
}

// The existing target opened for writing, nothing of it changed yet: the same file (its owner,
// its other names), checked once more after opening so that nothing put in its place is written.
// Read access too where it is allowed, which the reservation's fallback needs.
int openInPlace(const QString &path, const struct stat &checked)
{
    const QByteArray name = QFile::encodeName(path);
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | kFlags);
    if (fd < 0)
        fd = ::open(name.constData(), O_WRONLY | kFlags);
    if (fd < 0)
        throw Error::pathFileAccessError(path);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != checked.st_dev
        || opened.st_ino != checked.st_ino) {
        ::close(fd);
        throw Error::pathFileAccessError(path);
    }
    return fd;
}

// Room for `size` bytes from the start of the file, its length unchanged; false with errno set
// when the disk or the process's file size limit has no room. A file system that reserves
// nothing is written without the reservation.
bool reserve(int fd, off_t oldSize, off_t size)
{
    if (size == 0)
        return true;
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    if (errno != EOPNOTSUPP)
        return !isSpaceError(errno);
    // The portable reservation lengthens the file with zeros; a failed one is cut back.
    const int error = ::posix_fallocate(fd, 0, size);
    if (error == 0)
        return true;
    if (::ftruncate(fd, oldSize) != 0) {
        errno = EIO;
        return false;
    }
    errno = error;
    return !isSpaceError(error);
}

// The collected content written over the target from its start: reserved first, so that a full
// disk or a size limit fails before the first old byte changes; cut to its new length only once
// every byte has reached the disk.
bool writeInPlace(int fd, const QByteArray &content)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    const auto size = off_t(content.size());
    if (!reserve(fd, now.st_size, std::max(now.st_size, size)))
        return false;
    for (off_t done = 0; done < size;) {
        const ssize_t written = ::pwrite(fd, content.constData() + done, std::size_t(size - done), done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        done += written;
    }
    if (::fsync(fd) != 0)
        return false;
    return ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

// Flushes and closes the file, the target replaced or written; false with errno set when a byte
// did not reach the disk.
bool finish(OutputTarget &target)
{
    errno = 0;
    if (target.replacement)
        return target.replacement->flush() && target.replacement->commit();
    const bool written = writeInPlace(target.inPlace, target.content);
    const int error = errno;
    ::close(target.inPlace);
    target.inPlace = -1;
    errno = error;
    return written;
}

// Gives the file up: a new file beside the target is removed, a target written in place is
// left as it was, since nothing reached it before the close.
void giveUp(OutputTarget &target)
{
    if (target.replacement)
        target.replacement->cancelWriting();
    if (target.inPlace >= 0)
        ::close(target.inPlace);
    target.inPlace = -1;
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
    struct stat existing {};
    bool exists = false;
    bool inPlace = false;
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0) {
        // Only a regular file is replaced or written: a device, a pipe or a folder never.
        if (!S_ISREG(existing.st_mode) || !(existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
            throw Error::pathFileAccessError(path);
        exists = true;
        // A new file in its place would be the saver's, and would take one name from a file
        // that has several: so the file itself is written.
        inPlace = existing.st_nlink > 1 || existing.st_uid != ::geteuid()
                  || existing.st_gid != groupOfNewFile(QFileInfo(target.canonicalFilePath()).absolutePath());
    } else if (errno == ELOOP) {
        throw Error::pathFileAccessError(path);  // a link that leads round to itself
    }
    OutputTarget output;
    static unsigned long long openings = 0;
    output.serial = ++openings;
    if (!inPlace) {
        auto file = std::make_unique<QSaveFile>(path);
        if (file->open(QIODevice::WriteOnly))
            output.replacement = std::move(file);
        else if (!exists)
            throw Error::pathFileAccessError(path);
        // A folder that takes no new file: the file, where it may be written, is written itself.
    }
    if (!output.replacement)
        output.inPlace = openInPlace(path, existing);
    // Ending the program closes the file as a close would, if it is still open then.
    Program::atEnd([fileNumber, serial = output.serial] {
        const auto found = openFiles().find(fileNumber);
        if (found != openFiles().end() && found->second.serial == serial) {
            finish(found->second);
            openFiles().erase(found);
        }
    });
    files.emplace(fileNumber, std::move(output));
}

void writeBytes(int fileNumber, const QByteArray &bytes)
{
    OutputTarget &target = openFile(fileNumber);
    if (!target.replacement) {
        target.content += bytes;
        return;
    }
    errno = 0;
    if (target.replacement->write(bytes) != bytes.size()) {
        const int error = errno;
        abandonFile(fileNumber);
        throw writeFailure(error);
    }
}

void closeFile(int fileNumber)
{
    OutputTarget &target = openFile(fileNumber);
    const bool finished = finish(target);
    const int error = errno;
    openFiles().erase(fileNumber);
    if (!finished)
        throw writeFailure(error);
}

void abandonFile(int fileNumber)
{
    OpenFiles &files = openFiles();
    const auto found = files.find(fileNumber);
    if (found == files.end())
        return;
    giveUp(found->second);
    files.erase(found);
}

bool isFileOpen(int fileNumber) { return openFiles().count(fileNumber) != 0; }

} // namespace forms

#include "data/JetReader.h"

#include "core/Program.h"
#include "data/DataErrors.h"
#include "data/JetProtocol.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace forms {

using namespace jetProtocol;

namespace {

constexpr int jetHeaderSize = 0x20;
constexpr std::uint32_t jet3Version = 0;
constexpr std::uint32_t jet4Version = 1;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : mFd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return mFd; }
    int release()
    {
        const int fd = mFd;
        mFd = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }

private:
    int mFd;
};

// Checks what can be checked before libmdb sees the file: the header of a Jet 3 or Jet 4 file,
// and a whole number of pages.
void checkHeader(int fd, off_t size, const QString &source)
{
    unsigned char header[jetHeaderSize];
    if (size < off_t(sizeof header) || pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))
        throw DataError::notADatabase(source);
    static const char signature[] = "\x00\x01\x00\x00Standard Jet DB";
    if (std::memcmp(header, signature, sizeof signature) != 0)
        throw DataError::notADatabase(source);
    const std::uint32_t version = header[0x14] | header[0x15] << 8 | header[0x16] << 16 | std::uint32_t(header[0x17]) << 24;
    if (version > jet4Version)
        throw DataError::notADatabase(source);
    const off_t pageSize = version == jet3Version ? 2048 : 4096;
    if (size < 3 * pageSize || size % pageSize != 0)
        throw DataError::damaged(source);
}

void checkNotLocked(int fd, const QString &source)
{
    // Another program that holds the file exclusively is writing it: its pages are not to be trusted.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        throw DataError::fileLocked(source);
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        throw DataError::fileLocked(source);
}

// Opens a Jet file for reading and checks it; the file's size comes back in `size`.
int openJetFile(const QString &path, const QString &source, off_t &size)
{
    // Not blocking: a named pipe in the file's place would otherwise wait for a writer.
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw DataError::fileNotFound(source);
        throw DataError::cannotRead(source, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw DataError::notADatabase(source);
    checkNotLocked(file.get(), source);
    checkHeader(file.get(), info.st_size, source);
    size = info.st_size;
    return file.release();
}

// Starts the reader with the file on its standard input and the pipe on its standard output.
pid_t startReader(const QString &program, int file, int out, const QString &table, const QString &namedIn)
{
    const QByteArray path = QFile::encodeName(program);
    const QByteArray name = table.toUtf8();
    const QByteArray command = namedIn.toUtf8();
    std::vector<char *> argv{const_cast<char *>(path.constData())};
    static char namedInOption[] = "--named-in";
    if (table.isEmpty() && !command.isEmpty() && !command.contains('\0')) {
        argv.push_back(namedInOption);
        argv.push_back(const_cast<char *>(command.constData()));
    }
    if (!table.isEmpty()) {
        static char endOfOptions[] = "--";
        argv.push_back(endOfOptions);
        argv.push_back(const_cast<char *>(name.constData()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, file, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The reader starts with no signal blocked and a closed pipe ending it, whatever the program's.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGALRM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw DataError::readerUnavailable(program, QString::fromLocal8Bit(std::strerror(failed)));
    return pid;
}

QString &testingReader()
{
    static QString program;
    return program;
}

} // namespace

QString jetReaderProgram()
{
    if (!testingReader().isEmpty())
        return testingReader();
    return Program::runtimeFolder() + QStringLiteral("/jetReader");
}

void setJetReaderProgramForTesting(const QString &program)
{
    testingReader() = program;
}

void checkJetFile(const QString &path, const QString &source)
{
    off_t size = 0;
    FileDescriptor file(openJetFile(path, source, size));
}

JetReading::JetReading(const QString &path, const QString &source, const QString &table, std::chrono::milliseconds timeLimit,
                       const QString &namedIn)
    : mSource(source)
{
    off_t size = 0;
    FileDescriptor file(openJetFile(path, source, size));
    const QString program = jetReaderProgram();
    // A missing or unusable reader is said as such, before anything waits for it.
    if (::access(QFile::encodeName(program).constData(), X_OK) != 0)
        throw DataError::readerUnavailable(program, QString::fromLocal8Bit(std::strerror(errno)));

    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        throw DataError::cannotRead(source, QString::fromLocal8Bit(std::strerror(errno)));
    FileDescriptor readEnd(channel[0]);
    FileDescriptor writeEnd(channel[1]);
    mPid = startReader(program, file.get(), writeEnd.get(), table, namedIn);
    // Only the reader writes: its end closes the pipe.
    writeEnd.reset();
    mPipe = readEnd.release();

    // A legitimate reading hands on little more than the file holds; a damaged one may not end.
    mBudget = (std::size_t(64) << 20) + 32 * std::size_t(size);
    // The reader's own processor budget stops a damaged file that keeps libmdb busy without
    // reading pages; this bound, on the time spent waiting for it, stops a reader that stalls,
    // long before the command's time-out would (a sound file reads far faster than a megabyte a
    // second, however busy the machine).
    mTimeLeft = std::min(timeLimit, std::chrono::milliseconds(5000 + size / 1000));

    try {
        // The catalog, then the table's name and columns, up to its first row or the end.
        char tag = 0;
        std::string_view payload;
        while (nextMessage(tag, payload)) {
            if (tag == CatalogTag && !mHasTable) {
                mCatalog << QString::fromUtf8(payload.data(), qsizetype(payload.size()));
            } else if (tag == TableTag && !mHasTable) {
                mHasTable = true;
                mTableName = QString::fromUtf8(payload.data(), qsizetype(payload.size()));
            } else if (tag == ColumnTag && mHasTable) {
                const std::size_t split = payload.find('\0');
                if (split == std::string_view::npos)
                    throw DataError::damaged(mSource);
                mColumns.push_back({QString::fromUtf8(payload.data() + split + 1, qsizetype(payload.size() - split - 1)),
                                    QString::fromLatin1(payload.data(), qsizetype(split))});
            } else if (tag == RowTag && mHasTable) {
                mPeekedTag = tag;
                mPeeked = payload;
                return;
            } else if (tag == DoneTag) {
                mDone = true;
                break;
            } else {
                throw DataError::damaged(mSource);
            }
        }
        finish();
    } catch (...) {
        stop();
        throw;
    }
}

JetReading::~JetReading()
{
    stop();
}

void JetReading::stop()
{
    if (mPipe >= 0) {
        ::close(mPipe);
        mPipe = -1;
    }
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        while (waitpid(mPid, nullptr, 0) < 0 && errno == EINTR) {
        }
        mPid = -1;
    }
}

// The next whole message, read from the pipe as far as needed; false at the pipe's end.
bool JetReading::nextMessage(char &tag, std::string_view &payload)
{
    if (mAt > (1 << 16)) {
        mPending.erase(0, mAt);
        mAt = 0;
    }
    for (;;) {
        if (mPending.size() - mAt >= 5) {
            std::uint32_t length;
            std::memcpy(&length, mPending.data() + mAt + 1, 4);
            if (mPending.size() - mAt - 5 >= length) {
                tag = mPending[mAt];
                payload = std::string_view(mPending.data() + mAt + 5, length);
                mAt += 5 + length;
                return true;
            }
        }
        if (mPipe < 0)
            return false;
        pollfd waiting{mPipe, POLLIN, 0};
        const auto start = std::chrono::steady_clock::now();
        const int ready = poll(&waiting, 1, int(std::min<long long>(mTimeLeft.count(), 1000)));
        mTimeLeft -= std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (ready < 0 && errno != EINTR)
            throw DataError::damaged(mSource);
        if (mTimeLeft.count() <= 0)
            throw DataError::timedOut(mSource);
        if (ready <= 0)
            continue;
        char buffer[1 << 16];
        const ssize_t got = ::read(mPipe, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(mPipe);
            mPipe = -1;
            continue;
        }
        mReceived += std::size_t(got);
        if (mReceived > mBudget)
            throw DataError::damaged(mSource);
        // Values handed on point into what is pending: it moves only before the next message.
        if (mPending.size() + std::size_t(got) > mPending.capacity() && mAt > 0) {
            mPending.erase(0, mAt);
            mAt = 0;
        }
        mPending.append(buffer, std::size_t(got));
    }
}

// The reading ended: the reader must have said so and ended well.
void JetReading::finish()
{
    int status = 0;
    while (mPipe >= 0) {
        char tag = 0;
        std::string_view payload;
        if (nextMessage(tag, payload))
            throw DataError::damaged(mSource);
    }
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
    }
    mPid = -1;
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exit == NotJet)
        throw DataError::notADatabase(mSource);
    if (exit != 0 || !mDone)
        throw DataError::damaged(mSource);
}

bool JetReading::nextRow(std::vector<JetValue> &values)
{
    if (mDone)
        return false;
    char tag = mPeekedTag;
    std::string_view payload = mPeeked;
    mPeekedTag = 0;
    if (!tag && !nextMessage(tag, payload))
        finish();   // ended without saying so: raises
    if (tag == DoneTag) {
        mDone = true;
        finish();
        return false;
    }
    if (tag != RowTag || !mHasTable)
        throw DataError::damaged(mSource);
    parseRow(payload, values);
    return true;
}

void JetReading::parseRow(std::string_view payload, std::vector<JetValue> &values)
{
    values.resize(mColumns.size());
    std::size_t at = 0;
    for (JetValue &value : values) {
        if (payload.size() - at < 5)
            throw DataError::damaged(mSource);
        const char kind = payload[at];
        std::uint32_t length;
        std::memcpy(&length, payload.data() + at + 1, 4);
        at += 5;
        if (payload.size() - at < length)
            throw DataError::damaged(mSource);
        const std::string_view bytes(payload.data() + at, length);
        at += length;
        switch (kind) {
        case NullKind:
            value.kind = JetValue::Null;
            break;
        case IntegerKind:
        case RealKind:
            if (length != 8)
                throw DataError::damaged(mSource);
            if (kind == IntegerKind) {
                value.kind = JetValue::Integer;
                std::memcpy(&value.integer, bytes.data(), 8);
            } else {
                value.kind = JetValue::Real;
                std::memcpy(&value.real, bytes.data(), 8);
            }
            break;
        case TextKind:
            value.kind = JetValue::Text;
            value.bytes = bytes;
            break;
        case BlobKind:
            value.kind = JetValue::Blob;
            value.bytes = bytes;
            break;
        case DecimalKind:
            value.kind = JetValue::Decimal;
            value.bytes = bytes;
            break;
        default:
            throw DataError::damaged(mSource);
        }
    }
    if (at != payload.size())
        throw DataError::damaged(mSource);
}

} // namespace forms

/*
 * Reads settings files into a map from key to text, opens the same files for writing and passes on
 * the problems of refused ones. For reading, a path is opened, checked and read into bytes, which
 * are then decoded and split into lines, each value being unescaped on its own. Reading reports
 * failure through the state and problem text of the returned object and throws no RuntimeError,
 * whereas opening for writing throws one. The installed reporter and the record of problems
 * already reported are shared by the whole process.
 */
#include "core/Settings.h"

#include "core/RuntimeError.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

namespace {

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/coursework");
}

QString quoted(const QString &path) { return QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path)); }

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A digit of the given base, or -1.
int digitOf(QChar c, int base)
{
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= '0' && u <= '9')
        digit = u - '0';
    else if (u >= 'a' && u <= 'f')
        digit = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        digit = u - 'A' + 10;
    // The base decides here: '8' yields 8, which is a digit in base 16 but gives -1 in base 8. A
    // character that is no digit at all is still -1 and stays so.
    return digit < base ? digit : -1;
}

// The text of a value as the toolkit writes it, taken as one text: quotes removed, the C escapes
// ("\\", "\"", "\n", "\x4e2d", "\0" ...) undone, a comma kept as it stands; and the marks that the
// toolkit puts on a text it could not write plainly ("@@", "@String(...)") taken off. Nothing
// when a quote is left open.
std::optional<QString> valueText(const QString &raw)
{
    QString out;
    bool quoted = false;
    for (qsizetype at = 0; at < raw.size();) {
        const QChar c = raw.at(at++);
        if (c == QLatin1Char('"')) {
            // Quotes only switch the state and are dropped, so quoted pieces and the text between
            // them join: "a", "b" becomes a, b.
            quoted = !quoted;
            continue;
        }
        // A backslash that ends the text has nothing to escape and is kept as it stands.
        if (c != QLatin1Char('\\') || at == raw.size()) {
            out += c;
            continue;
        }
        const QChar e = raw.at(at++);
        // An x starts a hexadecimal code whose digits are still to come. An octal digit starts an
        // octal code and is itself the first digit, so it must be counted in the starting value
        // below.
        const int base = e == QLatin1Char('x') ? 16 : digitOf(e, 8) >= 0 ? 8 : 0;
        if (base != 0) {
            char16_t code = base == 8 ? char16_t(digitOf(e, 8)) : 0;
            // Takes digits for as long as they follow, without a fixed length. \x4e2d runs through
            // 0x4, 0x4e and 0x4e2 to 0x4e2d, and \101 gives 1, 8, then 65, the letter A. The code
            // is held in 16 bits, one UTF-16 unit.
            for (int digit; at < raw.size() && (digit = digitOf(raw.at(at), base)) >= 0; ++at)
                code = char16_t(code * base + digit);
            out += QChar(code);
            continue;
        }
        switch (e.unicode()) {
        case 'a': out += QChar(7); break;
        case 'b': out += QChar(8); break;
        case 'f': out += QChar(12); break;
        case 'n': out += QChar(10); break;
        case 'r': out += QChar(13); break;
        case 't': out += QChar(9); break;
        case 'v': out += QChar(11); break;
        // An escaped quote or backslash lands here and stands for itself; since it was consumed
        // with its backslash, it does not switch the quote state.
        default: out += e; break;
        }
    }
    if (quoted)
        return std::nullopt;
    // Only the first of the two marks goes: "@@home" becomes "@home".
    if (out.startsWith(QLatin1String("@@")))
        return out.mid(1);
    for (const QLatin1String mark : {QLatin1String("@String("), QLatin1String("@ByteArray(")})
        if (out.startsWith(mark) && out.endsWith(QLatin1Char(')')))
            return out.mid(mark.size(), out.size() - mark.size() - 1);
    return out;
}

} // namespace

QString runtimeSettingsPath() { return programSettingsPath(QStringLiteral("forms")); }

QString programSettingsPath(const QString &program) { return settingsFolder() + QLatin1Char('/') + program + QStringLiteral(".conf"); }

SettingsFile SettingsFile::read(const QString &path)
{
    SettingsFile file;
    file.mPath = path;
    const QByteArray name = QFile::encodeName(path);
    // Never blocks: a pipe opened for reading without a writer would otherwise wait for one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because the lstat call below may overwrite errno before the message is
        // made.
        const int error = errno;
        if (error == ENOENT) {
            struct stat link {};
            // A link that leads nowhere is no missing file: someone put it there.
            if (::lstat(name.constData(), &link) != 0)
                return file;
        }
        file.mState = State::Refused;
        file.mProblem = QStringLiteral("设置文件%1无法读取（%2）").arg(quoted(path), systemReason(error));
        return file;
    }
    QByteArray bytes;
    struct stat info {};
    // Asks the open descriptor rather than the path, so the file checked is the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.mState = State::Refused;
        file.mProblem = QStringLiteral("设置文件%1不是普通文件").arg(quoted(path));
        return file;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            file.mState = State::Refused;
            file.mProblem = QStringLiteral("设置文件%1无法读取（%2）").arg(quoted(path), systemReason(error));
            return file;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return parse(path, bytes);
}

SettingsFile SettingsFile::parse(const QString &path, const QByteArray &bytes)
{
    SettingsFile file;
    file.mPath = path;
    file.mState = State::Read;
    // Settings from the lines before the bad one are dropped too, so a refused file never yields
    // part of its values. Lines are counted from 1 in the message.
    auto refuse = [&](int line) {
        file.mState = State::Refused;
        file.mValues.clear();
        file.mProblem = QStringLiteral("设置文件%1内容无效（第 %2 行）").arg(quoted(path)).arg(line);
        return file;
    };
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a state kept
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // A zero byte is valid UTF-8, so it needs a test of its own.
    if (utf8.hasError() || bytes.contains('\0')) {
        file.mState = State::Refused;
        file.mProblem = QStringLiteral("设置文件%1内容无效（不是 UTF-8 文本）").arg(quoted(path));
        return file;
    }
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also takes off the carriage return of a file with CR LF line ends.
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
                return refuse(int(n) + 1);
            section = line.mid(1, line.size() - 2).trimmed();
            // Keys under [General] are stored without a prefix, just like keys that stand before
            // any section.
            if (section == QLatin1String("General"))
                section.clear();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        if (equals < 0 || key.isEmpty())
            return refuse(int(n) + 1);
        const auto value = valueText(line.mid(equals + 1).trimmed());
        if (!value)
            return refuse(int(n) + 1);
        // "E=/mnt" under [drives] is stored as "drives/E". A key given twice keeps the later
        // value.
        file.mValues.insert(section.isEmpty() ? key : section + QLatin1Char('/') + key, *value);
    }
    return file;
}

std::optional<QString> SettingsFile::value(const QString &key) const
{
    const auto found = mValues.constFind(key);
    if (found == mValues.constEnd())
        return std::nullopt;
    return *found;
}

SettingsFile readRuntimeSettings() { return SettingsFile::read(runtimeSettingsPath()); }

SettingsFile readProgramSettings(const QString &program) { return SettingsFile::read(programSettingsPath(program)); }

std::unique_ptr<QSettings> writableSettings(const QString &path)
{
    struct stat info {};
    // A failed stat, as for a file that does not exist yet, is let through so that QSettings can
    // create it. Links are followed, so one that leads to a regular file is accepted.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw Error::pathFileAccessError(QStringLiteral("设置文件%1不是普通文件").arg(quoted(path)));
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

namespace {

// Holds the one reporter; it is empty until one is installed, and problems go to the log until
// then.
std::function<void(const QString &)> &settingsReporter()
{
    static std::function<void(const QString &)> reporter;
    return reporter;
}

} // namespace

std::unique_ptr<QSettings> runtimeSettings() { return writableSettings(runtimeSettingsPath()); }

std::unique_ptr<QSettings> programSettings(const QString &program) { return writableSettings(programSettingsPath(program)); }

void reportSettingsProblem(const SettingsFile &file, const QString &consequence)
{
    // Once while it lasts: a file that is read again forgets its problem.
    static QMap<QString, QString> reported;
    if (file.state() != SettingsFile::State::Refused) {
        reported.remove(file.path());
        return;
    }
    const QString problem = file.problem() + consequence;
    // The consequence is part of the comparison, so the same refusal with another consequence is
    // reported again.
    if (reported.value(file.path()) == problem)
        return;
    // Recorded before the reporter runs, so a reporter that leads back here with the same problem
    // does not report it twice.
    reported.insert(file.path(), problem);
    if (settingsReporter())
        settingsReporter()(problem);
    else
        qWarning("%s", qPrintable(problem));
}

void setSettingsReporter(std::function<void(const QString &)> reporter) { settingsReporter() = std::move(reporter); }

} // namespace forms

/*
 * Turns passwords into libsodium's digest strings and checks typed text against the digest in
 * force. isLoginPassword() gets that digest from currentDigest() and passes it to matches();
 * setLoginPassword() writes a new one to the entry that currentDigest() reads first. The UTF-8
 * bytes of a password are held in PasswordBytes, whose destructor wipes them when an error is
 * thrown too.
 */
#include "LoginPassword.h"

#include "core/RuntimeError.h"
#include "core/Settings.h"

#include <QDir>
#include <sodium.h>

namespace loginPassword {

namespace {

void initialiseSodium()
{
    // The static runs sodium_init() once and keeps its result, so after a failure each later call
    // throws as well. A result of 1 means already initialised, hence the test for negative values
    // only.
    static const int initialised = sodium_init();
    if (initialised < 0)
        throw forms::Error::outOfMemory();
}

// The password's bytes, wiped when they are no longer needed.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString &password) : mBytes(password.toUtf8()) {}
    // On a shared array data() would detach and only the new copy would be wiped, so the bytes
    // must have no second owner; that is why copying is deleted.
    ~PasswordBytes() { sodium_memzero(mBytes.data(), std::size_t(mBytes.size())); }
    PasswordBytes(const PasswordBytes &) = delete;
    PasswordBytes &operator=(const PasswordBytes &) = delete;

    const char *data() const { return mBytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(mBytes.size()); }

private:
    QByteArray mBytes;
};

} // namespace

QByteArray digestOf(const QString &password)
{
    initialiseSodium();
    const PasswordBytes bytes(password);
    char digest[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(digest, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw forms::Error::outOfMemory();
    // Copies up to the terminating zero, so the unused rest of the buffer is left out and
    // isDigest() finds no zero inside.
    return QByteArray(digest);
}

bool matches(const QString &typed, const QByteArray &digest)
{
    // Also initialises the library, and makes sure that the verification gets a terminated string
    // of a valid size.
    if (!isDigest(digest))
        return false;
    const PasswordBytes bytes(typed);
    return crypto_pwhash_str_verify(digest.constData(), bytes.data(), bytes.size()) == 0;
}

QString defaultSettingsPath() { return QStringLiteral(":/prjLoginQuiz/defaultSettings.conf"); }

// The rehash query gives -1 for a string it cannot parse, 0 for one with these limits and 1 for
// one with others. Both 0 and 1 pass, so digests made with other limits stay valid.
bool isDigest(const QByteArray &digest)
{
    initialiseSodium();
    // One string of the hashing's own form, terminated within its size.
    return !digest.isEmpty() && digest.size() < crypto_pwhash_STRBYTES && !digest.contains('\0')
        && crypto_pwhash_str_needs_rehash(digest.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
               >= 0;
}

QByteArray currentDigest()
{
    // Fails closed: only a missing file or a missing entry means the delivered password.
    const forms::SettingsFile settings = forms::readProgramSettings(QStringLiteral("prjLoginQuiz"));
    const QString cannotCheck = QStringLiteral("，密码无法核对。请用 coursework-set-login-password 重新设置密码。");
    // Tested before the entry is looked up, so that a refused file is not taken for one without
    // the entry.
    if (settings.state() == forms::SettingsFile::State::Refused)
        throw forms::Error::pathFileAccessError(settings.problem() + cannotCheck);
    if (const auto digest = settings.value(QString::fromLatin1(kSettingName))) {
        const QByteArray bytes = digest->toUtf8();
        if (!isDigest(bytes))
            throw forms::Error::pathFileAccessError(
                QStringLiteral("设置文件“%1”中的 %2 不是密码摘要")
                    .arg(QDir::toNativeSeparators(settings.path()), QString::fromLatin1(kSettingName))
                + cannotCheck);
        return bytes;
    }
    const QSettings defaults(defaultSettingsPath(), QSettings::IniFormat);
    // A missing default gives an empty array, which isDigest() rejects, so no typed text matches
    // it.
    return defaults.value(kSettingName).toString().toLatin1();
}

bool isLoginPassword(const QString &typed) { return matches(typed, currentDigest()); }

void setLoginPassword(const QString &password)
{
    const auto settings = forms::programSettings(QStringLiteral("prjLoginQuiz"));
    settings->setValue(kSettingName, QString::fromLatin1(digestOf(password)));
    // Writes the change now, so that status() can report a failed write before the function
    // returns.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw forms::Error::pathFileAccessError();
}

} // namespace loginPassword

#pragma once

#include <QByteArray>
#include <QString>

// The setting `LoginPassword`: the password that opens the quiz. It is kept only as a salted, slow
// digest (libsodium's password hashing), in the program's settings in the user's configuration;
// where the user has none, the default settings installed with the program give it.
namespace loginPassword {

inline constexpr const char *kSettingName = "LoginPassword";

// A fresh digest of the password: salted, so two digests of the same password differ. Raises a
// runtime error when the system cannot spare the memory the hashing needs.
QByteArray digestOf(const QString &password);

// Whether the typed text is the password the digest was made from: every character counts, case
// and blanks included. A digest that is no digest matches nothing.
bool matches(const QString &typed, const QByteArray &digest);

// Whether the digest has the hashing's own form.
bool isDigest(const QByteArray &digest);

// The digest in force: the user's setting, else the installed default. A settings file of the
// user's that is there but cannot be read, or whose entry is no digest, raises "path/file access
// error" (75) with one message naming the file: the check fails closed, never falling back to the
// delivered password.
QByteArray currentDigest();

// Whether the typed text is the login password; raises as currentDigest does.
bool isLoginPassword(const QString &typed);

// Stores the digest of a new password in the user's settings.
void setLoginPassword(const QString &password);

// Where the installed default settings are read from (the program's own resources).
QString defaultSettingsPath();

} // namespace loginPassword

// libFuzzer target: the settings reader. Any bytes read as settings or are refused with a reason;
// and every text the toolkit writes as a value reads back as that same text.
#include "FuzzSetup.h"

#include "core/Settings.h"

#include <QFile>
#include <QSettings>


namespace {

QString gFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    gFile = fuzz::setUpFolders() + QStringLiteral("/written.conf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const forms::SettingsFile read = forms::SettingsFile::parse(QStringLiteral("fuzz.conf"), bytes);
    fuzz::check(read.state() != forms::SettingsFile::State::Missing, "bytes are never a missing file", QString());
    fuzz::check((read.state() == forms::SettingsFile::State::Refused) == !read.problem().isEmpty(), "a refusal has a reason",
          read.problem());

    // The same input as a value, through the toolkit's writer and back through the reader.
    const QString value = QString::fromUtf8(bytes);
    QFile::remove(gFile);
    {
        QSettings settings(gFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("drives/E"), value);
        settings.setValue(QStringLiteral("LoginPassword"), value);
    }
    QFile file(gFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray written = file.readAll();
    const forms::SettingsFile back = forms::SettingsFile::parse(gFile, written);
    fuzz::check(back.state() == forms::SettingsFile::State::Read, "what the toolkit writes is read", back.problem());
    fuzz::check(back.value(QStringLiteral("drives/E")) == value, "a value reads back as written", QString::fromUtf8(written));
    fuzz::check(back.value(QStringLiteral("LoginPassword")) == value, "a value reads back as written", QString::fromUtf8(written));
    return 0;
}

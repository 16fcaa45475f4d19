// The runtime's reading of settings files.
#include "core/Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Every text the toolkit writes as a value reads back as that text (a leading "@" and a NUL,
// found by fuzzing, are written with marks of the toolkit's own).
TEST(SettingsFile, ReadsBackWhatTheToolkitWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.conf"));
    const QString values[] = {
        QStringLiteral("/home/me/files,2024"), QStringLiteral(" blanks around "), QStringLiteral("a\"b\\c;d=e"),
        QStringLiteral("@home"), QStringLiteral("@String(x)"), QString::fromUtf16(u"nul\0inside"),
        QStringLiteral("中文 路径"), QStringLiteral("tab\tand\x01 1f"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$a$b"),
    };
    for (const QString &value : values) {
        QFile::remove(path);
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("drives/E"), value);
        const SettingsFile read = SettingsFile::read(path);
        ASSERT_EQ(read.state(), SettingsFile::State::Read) << read.problem().toStdString();
        EXPECT_EQ(read.value(QStringLiteral("drives/E")).value_or(QStringLiteral("(none)")).toStdU16String(),
                  value.toStdU16String());
    }
}

} // namespace

#include "core/Settings.h"
#include "testing/SettingsSnapshot.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;

// What a failing test may leave behind: a changed drive, a drive added, a password removed, a
// program's settings that did not exist before. Restoring undoes each.
TEST(SettingsSnapshot, RestoresTheDriveMapAndTheProgramsSettingsExactly)
{
    runtimeSettings()->setValue(QStringLiteral("drives/E"), QStringLiteral("/samples/e"));
    programSettings(QStringLiteral("prjLoginQuiz"))->setValue(QStringLiteral("password"), QStringLiteral("digest"));
    {
        forms::testing::SettingsSnapshot snapshot;
        runtimeSettings()->setValue(QStringLiteral("drives/E"), QStringLiteral("/elsewhere"));
        runtimeSettings()->setValue(QStringLiteral("drives/F"), QStringLiteral("/more"));
        programSettings(QStringLiteral("prjLoginQuiz"))->remove(QStringLiteral("password"));
        programSettings(QStringLiteral("prjNew"))->setValue(QStringLiteral("key"), 1);
    }
    const auto runtime = runtimeSettings();
    EXPECT_EQ(runtime->allKeys(), QStringList{QStringLiteral("drives/E")});
    EXPECT_EQ(runtime->value(QStringLiteral("drives/E")).toString(), QStringLiteral("/samples/e"));
    EXPECT_EQ(programSettings(QStringLiteral("prjLoginQuiz"))->value(QStringLiteral("password")).toString(),
              QStringLiteral("digest"));
    EXPECT_TRUE(programSettings(QStringLiteral("prjNew"))->allKeys().isEmpty());
}

} // namespace

// The main of every test program: the offscreen platform, a settings folder of its own whose
// settings each test finds as the one before found them, and one runtime that each test starts
// afresh.
#include "forms/hosting/Application.h"
#include "testing/SettingsSnapshot.h"

#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

namespace {

class FreshRuntime : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        mSettings = std::make_unique<forms::testing::SettingsSnapshot>();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        forms::Application::resetForTesting();
        mSettings.reset();
    }

    std::unique_ptr<forms::testing::SettingsSnapshot> mSettings;
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    forms::Application runtime(argc, argv, QStringLiteral("tests"));
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntime);
    return RUN_ALL_TESTS();
}

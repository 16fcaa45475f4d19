// The main of every test program: the offscreen platform, a settings folder of its own, and one
// runtime that each test starts afresh.
#include "forms/Application.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FreshRuntime : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { forms::Application::resetForTesting(); }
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

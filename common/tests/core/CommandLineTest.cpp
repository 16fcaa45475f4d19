// The command line every program and tool reads: what each line gives, and the one line that
// each wrong one gets.
#include "core/CommandLine.h"
#include "core/Version.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

namespace {

using forms::CommandLine;
using Outcome = CommandLine::Outcome;

// A tool with an option that takes a value, one argument, and the toolkit's options.
std::unique_ptr<CommandLine> tool(int least, int most)
{
    auto made = std::make_unique<CommandLine>(QStringLiteral("工具"), QStringLiteral("做一件事。"));
    CommandLine &line = *made;
    line.addOption(QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("写到文件。"),
                                      QStringLiteral("文件")));
    line.addOption(QCommandLineOption(QStringLiteral("quiet"), QStringLiteral("不说话。")));
    line.addArgument(QStringLiteral("数据库"), QStringLiteral("要读的文件。"));
    line.setArgumentCount(least, most);
    line.acceptToolkitOptions();
    return made;
}

QString refused(const char *why) { return QStringLiteral("工具: %1；用 --help 查看用法\n").arg(QString::fromUtf8(why)); }

TEST(CommandLine, EachLineGivesItsOutcome)
{
    const struct {
        QStringList arguments;
        int least, most;
        Outcome outcome;
        QString error;  // for Outcome::Error
        QStringList positional = {};
    } cases[] = {
        {{}, 0, 0, Outcome::Run, {}},
        {{"--help"}, 0, 0, Outcome::Help, {}},
        {{"-h"}, 1, 1, Outcome::Help, {}},
        {{"--version"}, 0, 0, Outcome::Version, {}},
        {{"-v"}, 1, 1, Outcome::Version, {}},
        {{"--version", "--help"}, 0, 0, Outcome::Help, {}},
        {{"--no-such"}, 0, 0, Outcome::Error, refused("未知选项 --no-such")},
        {{"-x"}, 0, 0, Outcome::Error, refused("未知选项 -x")},
        {{"--output"}, 0, 0, Outcome::Error, refused("选项 --output 缺少值")},
        {{"--quiet=1"}, 0, 0, Outcome::Error, refused("选项 --quiet 不带值")},
        {{}, 1, 1, Outcome::Error, refused("缺少参数 数据库")},
        {{"a.mdb"}, 1, 1, Outcome::Run, {}, {"a.mdb"}},
        {{"a.mdb", "b.mdb"}, 1, 1, Outcome::Error, refused("多余的参数 b.mdb")},
        {{"a", "b", "c"}, 0, 2, Outcome::Error, refused("多余的参数 c")},
        {{"a", "b", "c"}, 1, -1, Outcome::Run, {}, {"a", "b", "c"}},
        {{"a"}, 2, 3, Outcome::Error, refused("参数太少")},
        // After "--" nothing is an option: a file name may start with "-".
        {{"--", "-x.mdb"}, 1, 1, Outcome::Run, {}, {"-x.mdb"}},
        {{"-o", "out.txt", "--quiet", "a.mdb"}, 1, 1, Outcome::Run, {}, {"a.mdb"}},
        // The toolkit's own options, one dash and a word, are left to the toolkit.
        {{"-platform", "offscreen", "-reverse", "a.mdb"}, 1, 1, Outcome::Run, {}, {"a.mdb"}},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<CommandLine> made = tool(c.least, c.most);
        CommandLine &line = *made;
        const CommandLine::Parsed parsed = line.parse(QStringList{QStringLiteral("工具")} + c.arguments);
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(parsed.outcome, c.outcome) << what << ": " << parsed.text.toStdString();
        if (c.outcome == Outcome::Error) {
            EXPECT_EQ(parsed.text.toStdString(), c.error.toStdString()) << what;
        }
        if (c.outcome == Outcome::Run) {
            EXPECT_EQ(line.arguments(), c.positional) << what;
        }
        if (c.outcome == Outcome::Help) {
            EXPECT_EQ(parsed.text, line.helpText()) << what;
        }
        if (c.outcome == Outcome::Version) {
            EXPECT_EQ(parsed.text, QStringLiteral("工具 %1\n").arg(forms::versionText())) << what;
        }
    }
    const std::unique_ptr<CommandLine> made = tool(0, 1);
    CommandLine &line = *made;
    ASSERT_EQ(line.parse({QStringLiteral("工具"), QStringLiteral("--output=x.txt"), QStringLiteral("--quiet")}).outcome, Outcome::Run);
    EXPECT_EQ(line.value(QStringLiteral("output")), QStringLiteral("x.txt"));
    EXPECT_TRUE(line.isSet(QStringLiteral("quiet")));
}

// The help: the usage line with the arguments, then the options and the arguments in two columns,
// the second starting in one terminal column (a Chinese character takes two); the toolkit's options
// are not listed.
TEST(CommandLine, TheHelpListsWhatTheToolTakesInTwoColumns)
{
    const QString help = tool(1, 1)->helpText();
    const QStringList lines = help.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("用法：工具 [选项] 数据库"));
    EXPECT_EQ(lines.at(1), QStringLiteral("做一件事。"));
    EXPECT_FALSE(help.contains(QLatin1String("platform")));
    const auto columnOf = [](const QString &line, const QString &description) {
        const qsizetype at = line.indexOf(description);
        int columns = 0;
        for (const QChar c : line.left(at))
            columns += c.unicode() >= 0x1100 ? 2 : 1;
        return columns;
    };
    const struct {
        const char *syntax;
        const char *description;
    } options[] = {
        {"  -h, --help  ", "显示本帮助并退出。"},
        {"  -v, --version  ", "显示程序名称和版本并退出。"},
        {"  -o, --output <文件>  ", "写到文件。"},
        {"  --quiet  ", "不说话。"},
    };
    int column = -1;
    for (const auto &option : options) {
        const QString description = QString::fromUtf8(option.description);
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.endsWith(description); });
        ASSERT_NE(line, lines.end()) << option.description;
        EXPECT_TRUE(line->startsWith(QString::fromUtf8(option.syntax).trimmed().prepend(QStringLiteral("  ")))) << line->toStdString();
        if (column < 0)
            column = columnOf(*line, description);
        EXPECT_EQ(columnOf(*line, description), column) << line->toStdString();
    }
    // The longest syntax is followed by two blanks.
    EXPECT_EQ(column, 2 + int(QStringLiteral("-o, --output <").size()) + 4 + 1 + 2);
    EXPECT_TRUE(help.contains(QStringLiteral("\n参数：\n  数据库  要读的文件。\n"))) << help.toStdString();
}

} // namespace

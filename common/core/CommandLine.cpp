/*
 * Turns a program's arguments into one of four outcomes and builds the Chinese help, version and
 * error texts that go with them. Options are registered with the toolkit's parser and, unless
 * hidden, also kept in a list from which the help is laid out. The parsing step prints nothing and
 * returns its outcome with the text; the processing step wraps it, prints that text and ends the
 * process unless the program is to run. Options, arguments and the allowed argument count must
 * therefore be set before either is called.
 */
#include "core/CommandLine.h"

#include "core/Version.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// The columns a text takes in a terminal: the wide characters of Chinese take two.
int columns(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// An option named "h" and "help" becomes "-h, --help"; one that takes a value gets its value name
// in angle brackets after the last name.
QString optionSyntax(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString syntax = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        syntax += QStringLiteral(" <%1>").arg(option.valueName());
    return syntax;
}

// Two columns: what to type, and what it does.
QString table(const QList<std::pair<QString, QString>> &rows)
{
    int width = 0;
    for (const auto &[left, right] : rows)
        width = std::max(width, columns(left));
    QString text;
    // The padding is counted in terminal columns, not characters, so rows with Chinese text still
    // line up. With "-h, --help" (10 columns) beside "-v, --version" (13), the first gets 13 - 10
    // + 2 = 5 spaces and the second 2.
    for (const auto &[left, right] : rows)
        text += QStringLiteral("  ") + left + QString(width - columns(left) + 2, QLatin1Char(' ')) + right +
                QLatin1Char('\n');
    return text;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine(QString name, QString summary) : mName(std::move(name)), mSummary(std::move(summary))
{
    // "-platform" and the like are the toolkit's words, not runs of one-letter options.
    mParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("显示本帮助并退出。")));
    addOption(QCommandLineOption({QStringLiteral("v"), kVersion}, QStringLiteral("显示程序名称和版本并退出。")));
}

// A hidden option is still parsed, but stays out of the list the help is made from.
void CommandLine::addOption(const QCommandLineOption &option)
{
    mParser.addOption(option);
    if (!(option.flags() & QCommandLineOption::HiddenFromHelp))
        mOptions << option;
}

void CommandLine::addArgument(const QString &name, const QString &description)
{
    mArguments << Argument{name, description};
}

// Naming an argument does not change these limits: until they are set both are 0, and any
// positional argument is refused.
void CommandLine::setArgumentCount(int least, int most)
{
    mLeast = least;
    mMost = most;
}

void CommandLine::acceptToolkitOptions()
{
    // These must be declared as taking a value. Otherwise the "offscreen" in "-platform offscreen"
    // would be counted as a positional argument.
    for (const char *withValue : {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "style",
                                  "stylesheet", "session", "qwindowgeometry", "qwindowicon", "qwindowtitle"}) {
        QCommandLineOption option(QString::fromLatin1(withValue));
        option.setValueName(QStringLiteral("值"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        addOption(option);
    }
    for (const char *flag : {"reverse", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(flag));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        addOption(option);
    }
}

QString CommandLine::helpText() const
{
    QString usage = QStringLiteral("用法：%1 [选项]").arg(mName);
    for (const Argument &argument : mArguments)
        usage += QLatin1Char(' ') + argument.name;
    QString text = usage + QLatin1Char('\n') + mSummary + QStringLiteral("\n\n选项：\n");
    QList<std::pair<QString, QString>> options;
    for (const QCommandLineOption &option : mOptions)
        options.append({optionSyntax(option), option.description()});
    text += table(options);
    if (!mArguments.isEmpty()) {
        QList<std::pair<QString, QString>> arguments;
        for (const Argument &argument : mArguments)
            arguments.append({argument.name, argument.description});
        text += QStringLiteral("\n参数：\n") + table(arguments) +
                QStringLiteral("\n“--”之后的参数都不当作选项，以“-”开头的文件名可以写在它后面。\n");
    }
    return text;
}

QString CommandLine::versionLine() const { return QStringLiteral("%1 %2\n").arg(mName, versionText()); }

// The order of checks matters: a malformed line is an error even beside --help, help wins over
// version, and both come before the argument count, so --help works without the required
// arguments.
CommandLine::Parsed CommandLine::parse(const QStringList &arguments)
{
    const auto error = [this](const QString &line) {
        return Parsed{Outcome::Error, QStringLiteral("%1: %2；用 --help 查看用法\n").arg(mName, line)};
    };
    if (!mParser.parse(arguments)) {
        const QStringList unknown = mParser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString &option = unknown.first();
            return error(QStringLiteral("未知选项 %1%2").arg(option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), option));
        }
        // The toolkit's other refusals name the option in its own words, in the language of its
        // texts when they are installed: read by the toolkit's own pattern for each.
        const QString reason = mParser.errorText();
        // Splits the toolkit's translated message at its placeholder and matches the escaped
        // halves around a capture: "Missing value after '--output'." yields "--output". The result
        // is empty when the message is of another kind or the translation lacks exactly one
        // placeholder.
        const auto optionIn = [&reason](const char *pattern) {
            const QStringList around = QCommandLineParser::tr(pattern).split(QStringLiteral("%1"));
            if (around.size() != 2)
                return QString();
            const QRegularExpression form(QRegularExpression::anchoredPattern(
                QRegularExpression::escape(around.at(0)) + QStringLiteral("(.+)") + QRegularExpression::escape(around.at(1))));
            return form.match(reason).captured(1);
        };
        if (const QString option = optionIn("Missing value after '%1'."); !option.isEmpty())
            return error(QStringLiteral("选项 %1 缺少值").arg(option));
        if (const QString option = optionIn("Unexpected value after '%1'."); !option.isEmpty())
            return error(QStringLiteral("选项 %1 不带值").arg(option));
        return error(QStringLiteral("命令行有误（%1）").arg(reason));
    }
    if (mParser.isSet(kHelp))
        return {Outcome::Help, helpText()};
    if (mParser.isSet(kVersion))
        return {Outcome::Version, versionLine()};
    const qsizetype count = mParser.positionalArguments().size();
    // The missing argument is named only when one is required and one is declared; otherwise it
    // would be unclear which is meant.
    if (count < mLeast)
        return error(mLeast == 1 && mArguments.size() == 1 ? QStringLiteral("缺少参数 %1").arg(mArguments.first().name)
                                                          : QStringLiteral("参数太少"));
    // Positions count from zero, so the entry at the limit is the first surplus one: with a limit
    // of 1 and three arguments, the second is reported.
    if (mMost >= 0 && count > mMost)
        return error(QStringLiteral("多余的参数 %1").arg(mParser.positionalArguments().at(mMost)));
    return {};
}

void CommandLine::process(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The parser takes the first entry as the program's name, so the list needs one even when argc
    // is 0.
    if (arguments.isEmpty())
        arguments << mName;
    const Parsed parsed = parse(arguments);
    // Ending through exit skips the destructors of the caller's local objects.
    switch (parsed.outcome) {
    case Outcome::Run:
        return;
    case Outcome::Help:
    case Outcome::Version:
        print(stdout, parsed.text);
        std::exit(0);
    case Outcome::Error:
        print(stderr, parsed.text);
        std::exit(2);
    }
}

} // namespace forms

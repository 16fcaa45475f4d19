#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace forms {

// The command line of every program and tool of the suite, on the toolkit's parser: --help (usage
// on standard output) and --version answer at once and end with exit code 0, before any display is
// needed; an unknown option, a missing value or a wrong number of arguments is one line on
// standard error and exit code 2. Arguments after "--" are never options, so a file name that
// starts with "-" can be given. The texts are Chinese; option names stay as they are.
class CommandLine {
public:
    // `name` as the program is called, `summary` one line on what it does.
    CommandLine(QString name, QString summary);

    // An option of the tool; its description is Chinese.
    void addOption(const QCommandLineOption &option);
    // A named argument, for the usage line and the help; `most` < 0: any number after `least`.
    void addArgument(const QString &name, const QString &description);
    void setArgumentCount(int least, int most);
    // The toolkit's own options of a program with windows (-platform, -display, -style, ...):
    // accepted and left for the toolkit, which reads them from the same command line.
    void acceptToolkitOptions();

    enum class Outcome { Run, Help, Version, Error };
    struct Parsed {
        Outcome outcome = Outcome::Run;
        QString text;  // the help or the version (for standard output), or the error line
    };
    // Parses `arguments` (the program's name first) without printing or ending anything.
    Parsed parse(const QStringList &arguments);
    // Parses the process's command line; answers --help and --version and refuses a wrong line, each
    // by ending the process. Returns only when the program is to run.
    void process(int argc, char **argv);

    bool isSet(const QString &option) const { return mParser.isSet(option); }
    QString value(const QString &option) const { return mParser.value(option); }
    QStringList arguments() const { return mParser.positionalArguments(); }
    // The toolkit's parser, for what the above do not cover (an option given more than once).
    const QCommandLineParser &parser() const { return mParser; }

    QString helpText() const;
    QString versionLine() const;

private:
    struct Argument {
        QString name;
        QString description;
    };
    QString mName;
    QString mSummary;
    QCommandLineParser mParser;
    QList<QCommandLineOption> mOptions;  // the tool's own, shown in the help
    QList<Argument> mArguments;
    int mLeast = 0;
    int mMost = 0;
};

} // namespace forms

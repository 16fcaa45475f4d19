// queryDatabase CONNECTION-STRING COMMAND: prints the record set that the data control would hold
// for that connection string and command text, as CSV (RFC 4180, UTF-8): a header row of the
// column names, then one line per row. A failure ends with a non-zero exit and one line on
// standard error that says what could not be opened or run.
#include "core/CommandLine.h"
#include "core/RuntimeError.h"
#include "data/Csv.h"
#include "data/Provider.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("coursework-query-database"),
                                   QStringLiteral("按连接字符串打开数据库，执行一条只读的命令，把数据控件会得到的记录集输出为 CSV（UTF-8）。"));
    commandLine.addArgument(QStringLiteral("连接字符串"),
                            QStringLiteral("例如 \"Provider=SQLite;Data Source=文件\" 或 Jet 的 \"Provider=Microsoft.Jet.OLEDB.3.51;Data Source=文件\"。"));
    commandLine.addArgument(QStringLiteral("命令文本"), QStringLiteral("一条只读的 SQL 语句。"));
    commandLine.setArgumentCount(2, 2);
    commandLine.process(argc, argv);
    QCoreApplication application(argc, argv);
    try {
        const forms::ConnectionString connection(commandLine.arguments().at(0));
        forms::Command command;
        command.text = commandLine.arguments().at(1);
        // Written out whole, not shown a screen at a time: a server sends larger batches.
        command.batchSize = 1000;
        const std::unique_ptr<forms::RecordSet> records = forms::openRecordSet(connection, command);
        for (const QString &warning : records->warnings())
            std::fprintf(stderr, "%s\n", warning.toUtf8().constData());
        // Rows are written as they are read, so a large table never waits whole in memory.
        QByteArray out = forms::csvHeader(records->fields());
        std::vector<QVariant> row;
        while (records->next(row)) {
            out += forms::csvRecord(row);
            if (out.size() > 1 << 16) {
                std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
                out.clear();
            }
        }
        std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const forms::RuntimeError &error) {
        QString message = error.message();
        message.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        return 1;
    } catch (const std::bad_alloc &) {
        // A row within the providers' limits can still be more than the memory left once written out.
        std::fputs("内存不足，无法输出记录。\n", stderr);
        return 1;
    }
}

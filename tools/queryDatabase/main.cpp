// queryDatabase CONNECTION-STRING COMMAND: prints the record set that the data control would hold
// for that connection string and command text, as CSV (RFC 4180, UTF-8): a header row of the
// column names, then one line per row. A failure ends with a non-zero exit and one line on
// standard error that says what could not be opened or run.
#include "core/RuntimeError.h"
#include "data/Csv.h"
#include "data/Provider.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("用法：queryDatabase 连接字符串 命令文本\n", stderr);
        return 2;
    }
    try {
        const forms::ConnectionString connection(QString::fromLocal8Bit(argv[1]));
        forms::Command command;
        command.text = QString::fromLocal8Bit(argv[2]);
        const std::unique_ptr<forms::RecordSet> records = forms::openRecordSet(connection, command);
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
    }
}

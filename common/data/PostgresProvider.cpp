#include "core/Program.h"
#include "data/DataErrors.h"
#include "data/PostgresClient.h"
#include "data/PostgresCommandScanner.h"
#include "data/Provider.h"
#include "text/Conversions.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <dlfcn.h>
#include <new>

namespace forms::provider {

namespace {

// The server's type numbers (pg_type.oid) the provider reads as more than text.
enum TypeOid : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
};

FieldType fieldType(unsigned type)
{
    switch (type) {
    case BoolOid:
        return FieldType::Boolean;
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return FieldType::Integer;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return FieldType::Real;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
    case TimeOid:
    case TimeTzOid:
        return FieldType::DateTime;
    case ByteaOid:
        return FieldType::Binary;
    default:
        return FieldType::Text;
    }
}

QVariant exact(const QString &text) { return QVariant::fromValue(ExactValue{text}); }

// A numeric keeps its digits: it becomes a double only where the double prints the same number.
QVariant numericValue(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return exact(text);
    QString written = text;
    if (written.startsWith(QLatin1Char('+')))
        written.remove(0, 1);
    if (written.contains(QLatin1Char('.'))) {
        while (written.endsWith(QLatin1Char('0')))
            written.chop(1);
        if (written.endsWith(QLatin1Char('.')))
            written.chop(1);
    }
    if (written == QLatin1String("-0"))
        written = QStringLiteral("0");
    return plainDecimal(value) == written ? QVariant(value) : exact(text);
}

// A date or timestamp as the server writes it in the ISO style: "2024-05-01", "2024-05-01
// 08:30:00.25", with "+08" after a zoned one and " BC" after a date before the era. The wall clock
// is kept as written, as the server's own client shows it; infinity stays the server's word.
QVariant dateTimeValue(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4,})-(\\d\\d)-(\\d\\d)(?: (\\d\\d):(\\d\\d):(\\d\\d)(?:\\.(\\d+))?)?([+-]\\d\\d(?::?\\d\\d){0,2})?( BC)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return exact(text);
    int year = match.captured(1).toInt();
    if (match.hasCaptured(9))
        year = -year;  // 1 BC is the year before 1: there is no year 0
    const QDate date(year, match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time = match.hasCaptured(4) ? QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                                                    match.hasCaptured(7) ? match.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt() : 0)
                                            : QTime(0, 0);
    // As written, wall clock time: no zone's daylight saving gap can move it.
    const QDateTime value(date, time, Qt::UTC);
    return value.isValid() ? QVariant(value) : exact(text);
}

QVariant fieldValue(unsigned type, const char *data, int length)
{
    const QString text = QString::fromUtf8(data, length);
    switch (type) {
    case BoolOid:
        return QVariant(text == QLatin1String("t"));
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        return ok ? QVariant(value) : exact(text);
    }
    case Float4Oid:
    case Float8Oid: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok)
            return QVariant(value);
        if (text == QLatin1String("NaN"))
            return QVariant(std::nan(""));
        if (text == QLatin1String("Infinity") || text == QLatin1String("-Infinity"))
            return QVariant(text.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL);
        return exact(text);
    }
    case NumericOid:
        return numericValue(text);
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return dateTimeValue(text);
    case TimeOid:
    case TimeTzOid:
        return exact(text);
    case ByteaOid:
        // The server's hexadecimal output: "\x" and two digits a byte.
        if (length >= 2 && data[0] == '\\' && data[1] == 'x')
            return QVariant(QByteArray::fromHex(QByteArray(data + 2, length - 2)));
        return exact(text);
    default:
        return QVariant(text);
    }
}

[[noreturn]] void raiseFailure(const QString &source, const postgres::Failure &failure, int commandTimeout)
{
    const QString text = QString::fromStdString(failure.message);
    switch (failure.kind) {
    case postgres::Failure::Kind::TimedOut:
        throw DataError::commandTimedOut(source, commandTimeout);
    case postgres::Failure::Kind::Connection:
        throw DataError::serverUnavailable(source, text);
    default:
        break;
    }
    const QRegularExpressionMatch named = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).match(text);
    if (failure.state == "42P01")
        throw DataError::tableNotFound(source, named.hasMatch() ? named.captured(1) : text);
    if (failure.state == "42703")
        throw DataError::columnNotFound(source, named.hasMatch() ? named.captured(1) : text);
    if (failure.state == "57014")
        throw DataError::commandTimedOut(source, commandTimeout);
    throw DataError::commandFailed(source, text);
}

// The module that holds the server's client library, opened on first use and never closed: it
// lies beside the runtime library, in the build tree and once installed alike.
postgres::Connect connectFunction()
{
    static postgres::Connect function = nullptr;
    if (function)
        return function;
    const QString path = Program::runtimeFolder() + QStringLiteral("/" FORMS_POSTGRES_MODULE);
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw DataError::providerModuleMissing(QStringLiteral("PostgreSQL"), path, QString::fromLocal8Bit(dlerror()));
    function = reinterpret_cast<postgres::Connect>(dlsym(module, postgres::connectSymbol));
    if (!function)
        throw DataError::providerModuleMissing(QStringLiteral("PostgreSQL"), path, QString::fromLocal8Bit(dlerror()));
    return function;
}

// A server's rows, read through a cursor of the server's a batch at a time, so the first rows show
// while the server still has the rest. The session lives as long as the record set; its one
// transaction only reads, as the server enforces. No statement waits past the time limit.
class ServerRecordSet : public RecordSet {
public:
    ServerRecordSet(std::unique_ptr<postgres::Session> session, const QString &commandText, const QString &source, const Command &command)
        : mSession(std::move(session)), mSource(source),
          mTimeout(command.commandTimeout > 0 ? command.commandTimeout : 30),
          mFetch(QStringLiteral("fetch forward %1 from forms_rows").arg(std::clamp(command.batchSize, 1, 100000)).toUtf8())
    {
        run("begin transaction read only");
        // The extended protocol takes exactly one statement: a text holding more is refused by the
        // server, never run in part.
        run((QStringLiteral("declare forms_rows no scroll cursor for ") + commandText).toUtf8());
        fetch();
        for (int i = 0; i < mBatch->fieldCount(); ++i)
            mFields.push_back({QString::fromUtf8(mBatch->fieldName(i)), fieldType(mBatch->fieldType(i))});
        mTypes.resize(mFields.size());
        for (std::size_t i = 0; i < mFields.size(); ++i)
            mTypes[i] = mBatch->fieldType(int(i));
        if (mSession->isSuperuser())
            mWarnings << QStringLiteral("以超级用户身份连接了数据库“%1”：只读事务挡不住超级用户的写入，"
                                        "请改用只能读的角色（NOSUPERUSER，只有 SELECT 权限）。")
                             .arg(mSource);
    }

    bool next(std::vector<QVariant> &row) override
    {
        if (mRow >= mBatch->count()) {
            if (mDone)
                return false;
            fetch();
            if (mRow >= mBatch->count())
                return false;
        }
        // A batch that fits in memory can still be more than is left once converted: the reading
        // ends with the provider's error, never with the program.
        try {
            row.resize(mFields.size());
            for (std::size_t i = 0; i < mFields.size(); ++i) {
                const int column = int(i);
                row[i] = mBatch->isNull(mRow, column) ? QVariant()
                                                       : fieldValue(mTypes[i], mBatch->value(mRow, column), mBatch->length(mRow, column));
            }
        } catch (const std::bad_alloc &) {
            mDone = true;
            mRow = mBatch->count();
            row.clear();
            throw DataError::outOfMemory(mSource);
        }
        ++mRow;
        return true;
    }

private:
    // The time limit is set again before every batch, so a command that changes it for its session
    // cannot read on without one.
    void fetch()
    {
        mDone = true;
        run(QStringLiteral("set local statement_timeout = %1").arg(qint64(mTimeout) * 1000).toUtf8());
        std::unique_ptr<postgres::Rows> batch = run(mFetch);
        mBatch = std::move(batch);
        mRow = 0;
        mDone = mBatch->count() == 0;
    }

    std::unique_ptr<postgres::Rows> run(const QByteArray &statement)
    {
        std::unique_ptr<postgres::Rows> rows;
        postgres::Failure failure;
        if (!mSession->run(statement.constData(), mTimeout, &rows, &failure))
            raiseFailure(mSource, failure, mTimeout);
        return rows;
    }

    std::unique_ptr<postgres::Session> mSession;
    QString mSource;
    int mTimeout;
    QByteArray mFetch;
    std::unique_ptr<postgres::Rows> mBatch;
    std::vector<unsigned> mTypes;
    int mRow = 0;
    bool mDone = false;
};

} // namespace

// A staff table kept on a PostgreSQL server. The password is never part of the connection
// string: the server's client library takes it from the user's password file (~/.pgpass).
std::unique_ptr<RecordSet> openPostgres(const ConnectionString &connection, const Command &command)
{
    const QString database = connection.value(QStringLiteral("Database"));
    const QString host = connection.value(QStringLiteral("Host"));
    const QString source = host.isEmpty() ? database : QStringLiteral("%1（%2）").arg(database, host);
    if (database.isEmpty())
        throw DataError::noDataSource();

    QString text = command.text;
    if (command.type == CommandTable) {
        QString table = command.text;
        table.replace(QLatin1Char('"'), QLatin1String("\"\""));
        text = QStringLiteral("select * from \"%1\"").arg(table);
    } else {
        CommandScanner scanner(text);
        if (scanner.hasSeveralStatements())
            throw DataError::commandFailed(source, QStringLiteral("命令文本只能是一条语句，其后的语句不会执行。"));
        text = scanner.serverCommand();
    }
    const postgres::Connect connect = connectFunction();

    const int commandTimeout = command.commandTimeout > 0 ? command.commandTimeout : 30;
    // Every session only reads and every statement has a time limit, both set by the server from
    // the session's start; ISO dates read the same whatever the server's own style.
    const QByteArray options = QStringLiteral("-c default_transaction_read_only=on -c statement_timeout=%1 -c DateStyle=ISO,YMD "
                                              "-c IntervalStyle=postgres -c extra_float_digits=1")
                                   .arg(qint64(commandTimeout) * 1000)
                                   .toUtf8();
    const QByteArray timeout = QByteArray::number(std::max(command.connectionTimeout, 1));
    // A server that dies or drops off the network while a batch is read is noticed by the
    // connection itself: probes after 10 s of silence, 3 unanswered ones 5 s apart end it, and so
    // does data left unacknowledged for longer than the time limit.
    const QByteArray unacknowledged = QByteArray::number(qint64(commandTimeout) * 1000);
    const QByteArray databaseName = database.toUtf8();
    const QByteArray hostName = host.toUtf8();
    const QByteArray port = connection.value(QStringLiteral("Port")).toUtf8();
    const QByteArray user = connection.value(QStringLiteral("User ID")).toUtf8();
    std::vector<const char *> keys = {"dbname",     "connect_timeout",     "options",           "client_encoding",
                                      "application_name", "keepalives",    "keepalives_idle",   "keepalives_interval",
                                      "keepalives_count", "tcp_user_timeout"};
    std::vector<const char *> values = {databaseName.constData(), timeout.constData(), options.constData(), "UTF8",
                                        "coursework", "1", "10", "5", "3", unacknowledged.constData()};
    if (!hostName.isEmpty()) {
        keys.push_back("host");
        values.push_back(hostName.constData());
    }
    if (!port.isEmpty()) {
        keys.push_back("port");
        values.push_back(port.constData());
    }
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    postgres::Failure failure;
    std::unique_ptr<postgres::Session> session(connect(keys.data(), values.data(), &failure));
    if (!session)
        throw DataError::serverUnavailable(source, QString::fromStdString(failure.message));
    return std::make_unique<ServerRecordSet>(std::move(session), text, source, command);
}

} // namespace forms::provider

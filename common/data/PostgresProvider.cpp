#include "data/DataErrors.h"
#include "data/Provider.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace forms::provider {

namespace {

FieldType fieldType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return FieldType::Real;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Binary;
    case QMetaType::QString:
        return FieldType::Text;
    default:
        return FieldType::Variant;
    }
}

QVariant typedValue(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean:
        return QVariant(value.toBool());
    case FieldType::Integer:
        return QVariant(value.toLongLong());
    case FieldType::Real:
        return QVariant(value.toDouble());
    case FieldType::DateTime:
        if (value.typeId() == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        return QVariant(value.toDateTime());
    case FieldType::Binary:
        return QVariant(value.toByteArray());
    case FieldType::Text:
        return QVariant(value.toString());
    default:
        return value;
    }
}

// Square brackets quote names in the commands the programs were written with; the server
// quotes them with double quotes. Text in single quotes is left as it is.
QString serverCommand(const QString &text)
{
    QString command;
    bool inString = false;
    bool inName = false;
    for (const QChar c : text) {
        if (inString) {
            command += c;
            inString = c != QLatin1Char('\'');
        } else if (inName) {
            if (c == QLatin1Char(']')) {
                command += QLatin1Char('"');
                inName = false;
            } else {
                command += c == QLatin1Char('"') ? QStringLiteral("\"\"") : QString(c);
            }
        } else if (c == QLatin1Char('\'')) {
            command += c;
            inString = true;
        } else if (c == QLatin1Char('[')) {
            command += QLatin1Char('"');
            inName = true;
        } else {
            command += c;
        }
    }
    return command;
}

[[noreturn]] void raiseServerError(const QString &source, const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QRegularExpressionMatch named = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).match(text);
    if (state == QLatin1String("42P01"))
        throw DataError::tableNotFound(source, named.hasMatch() ? named.captured(1) : text);
    if (state == QLatin1String("42703"))
        throw DataError::columnNotFound(source, named.hasMatch() ? named.captured(1) : text);
    throw DataError::commandFailed(source, text.trimmed());
}

// A server's rows, read as they are asked for. The connection lives as long as the record set.
class ServerRecordSet : public RecordSet {
public:
    ServerRecordSet(const QString &connectionName, const QString &commandText, const QString &source)
        : mConnectionName(connectionName)
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        mQuery = std::make_unique<QSqlQuery>(db);
        mQuery->setForwardOnly(true);
        mQuery->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!mQuery->exec(serverCommand(commandText))) {
            const QSqlError error = mQuery->lastError();
            close();
            raiseServerError(source, error);
        }
        const QSqlRecord record = mQuery->record();
        for (int i = 0; i < record.count(); ++i)
            mFields.push_back({record.fieldName(i), fieldType(record.field(i).metaType())});
    }

    ~ServerRecordSet() override { close(); }

    bool next(std::vector<QVariant> &row) override
    {
        if (!mQuery || !mQuery->next())
            return false;
        row.resize(mFields.size());
        for (std::size_t i = 0; i < mFields.size(); ++i)
            row[i] = typedValue(mFields[i].type, mQuery->value(int(i)));
        return true;
    }

private:
    void close()
    {
        mQuery.reset();
        if (!mConnectionName.isEmpty()) {
            QSqlDatabase::database(mConnectionName, false).close();
            QSqlDatabase::removeDatabase(mConnectionName);
            mConnectionName.clear();
        }
    }

    QString mConnectionName;
    std::unique_ptr<QSqlQuery> mQuery;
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
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DataError::providerNotFound(connection.provider());

    static QAtomicInt serial;
    const QString name = QStringLiteral("forms-postgres-%1").arg(serial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setDatabaseName(database);
        if (!host.isEmpty())
            db.setHostName(host);
        const QString port = connection.value(QStringLiteral("Port"));
        if (!port.isEmpty())
            db.setPort(port.toInt());
        db.setUserName(connection.value(QStringLiteral("User ID")));
        const int commandTimeout = command.commandTimeout > 0 ? command.commandTimeout : 30;
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;options='-c statement_timeout=%2 -c default_transaction_read_only=on'")
                                 .arg(std::max(command.connectionTimeout, 1))
                                 .arg(commandTimeout * 1000));
        if (!db.open()) {
            const QString reason = db.lastError().databaseText().trimmed();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DataError::serverUnavailable(source, reason);
        }
    }
    QString text = command.text;
    if (command.type == CommandTable) {
        QString table = command.text;
        table.replace(QLatin1Char('"'), QLatin1String("\"\""));
        text = QStringLiteral("select * from \"%1\"").arg(table);
    }
    return std::make_unique<ServerRecordSet>(name, text, source);
}

} // namespace forms::provider

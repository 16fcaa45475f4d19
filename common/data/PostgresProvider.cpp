#include "data/DataErrors.h"
#include "data/Provider.h"
#include "text/Conversions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <libpq-fe.h>

namespace forms::provider {

namespace {

// The server's type numbers (pg_type.oid) the provider reads as more than text.
enum TypeOid : Oid {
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

FieldType fieldType(Oid type)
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

QVariant fieldValue(Oid type, const char *data, int length)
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

// The command text as the server's grammar cuts it: quoted text ('…', E'…', $tag$…$tag$), quoted
// names ("…"), comments (--, nested /* */) and the rest.
class CommandScanner {
public:
    explicit CommandScanner(const QString &text) : mText(text) {}

    // Copies the text, giving the square brackets that quote a name in the commands the programs
    // were written with as the server's double quotes. A bracket where an array or a subscript may
    // stand (after a name, `array`, a closing bracket or parenthesis) is the server's own.
    QString serverCommand()
    {
        QString command;
        QString lastWord;     // the word just before, lower case; empty after anything else
        QChar lastSymbol;     // the symbol just before, where the last token was one
        bool lastQuotedName = false;
        int arrayDepth = 0;   // inside the server's own brackets, every bracket is the server's
        mAt = 0;
        while (mAt < mText.size()) {
            const qsizetype start = mAt;
            const Token token = nextToken();
            const QStringView piece = QStringView(mText).mid(start, mAt - start);
            if (token == Token::Blank || token == Token::Comment) {
                command += piece;
                continue;
            }
            if (token == Token::Symbol && piece == QLatin1String("[") && arrayDepth == 0 && opensName(lastWord, lastSymbol, lastQuotedName)) {
                const qsizetype close = mText.indexOf(QLatin1Char(']'), mAt);
                if (close >= 0) {
                    QString name = mText.mid(mAt, close - mAt);
                    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
                    command += QLatin1Char('"') + name + QLatin1Char('"');
                    mAt = close + 1;
                    lastWord.clear();
                    lastSymbol = QChar();
                    lastQuotedName = true;
                    continue;
                }
            }
            if (token == Token::Symbol && piece == QLatin1String("["))
                ++arrayDepth;
            else if (token == Token::Symbol && piece == QLatin1String("]") && arrayDepth > 0)
                --arrayDepth;
            command += piece;
            lastWord = token == Token::Word ? piece.toString().toLower() : QString();
            lastSymbol = token == Token::Symbol ? piece.at(0) : QChar();
            lastQuotedName = token == Token::QuotedName;
        }
        return command;
    }

    // Whether anything but blanks, comments and semicolons follows the first statement.
    bool hasSeveralStatements()
    {
        mAt = 0;
        bool statement = false;
        bool ended = false;
        while (mAt < mText.size()) {
            const qsizetype start = mAt;
            const Token token = nextToken();
            if (token == Token::Blank || token == Token::Comment)
                continue;
            if (token == Token::Symbol && mText.at(start) == QLatin1Char(';')) {
                ended = statement;
                continue;
            }
            if (ended)
                return true;
            statement = true;
        }
        return false;
    }

private:
    enum class Token { Blank, Comment, Word, QuotedName, Text, Symbol };

    static bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80; }
    static bool isWordPart(QChar c) { return isWordStart(c) || c.isDigit() || c == QLatin1Char('$'); }

    // A bracket opens a quoted name at the start, after a symbol other than a closing one, after a
    // keyword that a name may follow, never after a name (a subscript) or `array`.
    static bool opensName(const QString &word, QChar symbol, bool quotedName)
    {
        if (quotedName)
            return false;
        if (!symbol.isNull())
            return symbol != QLatin1Char(')') && symbol != QLatin1Char(']');
        if (word.isEmpty())
            return true;
        static const QStringList keywords = {
            QStringLiteral("select"), QStringLiteral("from"),     QStringLiteral("join"),   QStringLiteral("where"),
            QStringLiteral("and"),    QStringLiteral("or"),       QStringLiteral("not"),    QStringLiteral("on"),
            QStringLiteral("by"),     QStringLiteral("as"),       QStringLiteral("having"), QStringLiteral("distinct"),
            QStringLiteral("all"),    QStringLiteral("when"),     QStringLiteral("then"),   QStringLiteral("else"),
            QStringLiteral("case"),   QStringLiteral("in"),       QStringLiteral("is"),     QStringLiteral("like"),
            QStringLiteral("ilike"),  QStringLiteral("between"),  QStringLiteral("union"),  QStringLiteral("except"),
            QStringLiteral("intersect"), QStringLiteral("order"), QStringLiteral("group"),  QStringLiteral("with"),
            QStringLiteral("using"),  QStringLiteral("over"),     QStringLiteral("partition"), QStringLiteral("table"),
            QStringLiteral("only"),   QStringLiteral("lateral"),  QStringLiteral("set"),    QStringLiteral("into"),
            QStringLiteral("values"), QStringLiteral("exists"),   QStringLiteral("any"),    QStringLiteral("some"),
            QStringLiteral("asc"),    QStringLiteral("desc"),     QStringLiteral("limit"),  QStringLiteral("offset"),
            QStringLiteral("top"),    QStringLiteral("distinctrow"), QStringLiteral("end"), QStringLiteral("returning")};
        return keywords.contains(word);
    }

    QChar at(qsizetype i) const { return i < mText.size() ? mText.at(i) : QChar(); }

    Token nextToken()
    {
        const QChar c = mText.at(mAt);
        if (c.isSpace()) {
            while (mAt < mText.size() && mText.at(mAt).isSpace())
                ++mAt;
            return Token::Blank;
        }
        if (c == QLatin1Char('-') && at(mAt + 1) == QLatin1Char('-')) {
            const qsizetype end = mText.indexOf(QLatin1Char('\n'), mAt);
            mAt = end < 0 ? mText.size() : end;
            return Token::Comment;
        }
        if (c == QLatin1Char('/') && at(mAt + 1) == QLatin1Char('*')) {
            int depth = 0;
            while (mAt < mText.size()) {
                if (mText.at(mAt) == QLatin1Char('/') && at(mAt + 1) == QLatin1Char('*')) {
                    ++depth;
                    mAt += 2;
                } else if (mText.at(mAt) == QLatin1Char('*') && at(mAt + 1) == QLatin1Char('/')) {
                    mAt += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++mAt;
                }
            }
            return Token::Comment;
        }
        if (c == QLatin1Char('\'')) {
            skipQuoted(QLatin1Char('\''), false);
            return Token::Text;
        }
        if (c == QLatin1Char('"')) {
            skipQuoted(QLatin1Char('"'), false);
            return Token::QuotedName;
        }
        if (c == QLatin1Char('$')) {
            // $1 is a parameter; $$ or $tag$ opens text that ends at the same tag.
            qsizetype end = mAt + 1;
            while (end < mText.size() && isWordPart(mText.at(end)) && mText.at(end) != QLatin1Char('$'))
                ++end;
            if (at(end) == QLatin1Char('$') && !at(mAt + 1).isDigit()) {
                const QString tag = mText.mid(mAt, end + 1 - mAt);
                const qsizetype close = mText.indexOf(tag, end + 1);
                mAt = close < 0 ? mText.size() : close + tag.size();
                return Token::Text;
            }
            mAt = end;
            return Token::Word;
        }
        if (isWordStart(c)) {
            // E'…' is text in which a backslash escapes the next character.
            if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && at(mAt + 1) == QLatin1Char('\'')) {
                ++mAt;
                skipQuoted(QLatin1Char('\''), true);
                return Token::Text;
            }
            while (mAt < mText.size() && isWordPart(mText.at(mAt)))
                ++mAt;
            return Token::Word;
        }
        if (c.isDigit()) {
            while (mAt < mText.size() && (mText.at(mAt).isLetterOrNumber() || mText.at(mAt) == QLatin1Char('.')))
                ++mAt;
            return Token::Word;
        }
        ++mAt;
        return Token::Symbol;
    }

    // From an opening quote past its closing one; a doubled quote stands for itself.
    void skipQuoted(QChar quote, bool backslashEscapes)
    {
        ++mAt;
        while (mAt < mText.size()) {
            const QChar c = mText.at(mAt++);
            if (backslashEscapes && c == QLatin1Char('\\')) {
                ++mAt;
            } else if (c == quote) {
                if (at(mAt) != quote)
                    return;
                ++mAt;
            }
        }
    }

    const QString &mText;
    qsizetype mAt = 0;
};

QString errorField(const PGresult *result, int field)
{
    return QString::fromUtf8(PQresultErrorField(result, field)).trimmed();
}

[[noreturn]] void raiseServerError(const QString &source, const PGresult *result, PGconn *connection, int commandTimeout)
{
    const QString state = errorField(result, PG_DIAG_SQLSTATE);
    QString text = errorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const QRegularExpressionMatch named = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).match(text);
    if (state == QLatin1String("42P01"))
        throw DataError::tableNotFound(source, named.hasMatch() ? named.captured(1) : text);
    if (state == QLatin1String("42703"))
        throw DataError::columnNotFound(source, named.hasMatch() ? named.captured(1) : text);
    if (state == QLatin1String("57014"))
        throw DataError::commandFailed(source, QStringLiteral("命令超过了 %1 秒的时间限制（%2）。").arg(commandTimeout).arg(text));
    throw DataError::commandFailed(source, text);
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A server's rows, read through a cursor of the server's a batch at a time, so the first rows show
// while the server still has the rest. The connection lives as long as the record set; its one
// transaction only reads, as the server enforces.
class ServerRecordSet : public RecordSet {
public:
    ServerRecordSet(Connection connection, const QString &commandText, const QString &source, const Command &command)
        : mConnection(std::move(connection)), mSource(source),
          mTimeout(command.commandTimeout > 0 ? command.commandTimeout : 30),
          mFetch(QStringLiteral("fetch forward %1 from forms_rows").arg(std::clamp(command.batchSize, 1, 100000)).toUtf8())
    {
        run("begin transaction read only");
        // The extended protocol takes exactly one statement: a text holding more is refused by the
        // server, never run in part.
        const QByteArray declare = (QStringLiteral("declare forms_rows no scroll cursor for ") + commandText).toUtf8();
        check(Result(PQexecParams(mConnection.get(), declare.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), PQclear), PGRES_COMMAND_OK);
        fetch();
        for (int i = 0; i < PQnfields(mBatch.get()); ++i)
            mFields.push_back({QString::fromUtf8(PQfname(mBatch.get(), i)), fieldType(PQftype(mBatch.get(), i))});
        mTypes.resize(mFields.size());
        for (std::size_t i = 0; i < mFields.size(); ++i)
            mTypes[i] = PQftype(mBatch.get(), int(i));
    }

    bool next(std::vector<QVariant> &row) override
    {
        if (mRow >= PQntuples(mBatch.get())) {
            if (mDone)
                return false;
            fetch();
            if (mRow >= PQntuples(mBatch.get()))
                return false;
        }
        row.resize(mFields.size());
        for (std::size_t i = 0; i < mFields.size(); ++i) {
            const int column = int(i);
            row[i] = PQgetisnull(mBatch.get(), mRow, column)
                         ? QVariant()
                         : fieldValue(mTypes[i], PQgetvalue(mBatch.get(), mRow, column), PQgetlength(mBatch.get(), mRow, column));
        }
        ++mRow;
        return true;
    }

private:
    // The time limit is set again before every batch, so a command that changes it for its session
    // cannot read on without one.
    void fetch()
    {
        run(QStringLiteral("set local statement_timeout = %1").arg(qint64(mTimeout) * 1000).toUtf8());
        Result batch(PQexecParams(mConnection.get(), mFetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), PQclear);
        mDone = true;
        check(batch, PGRES_TUPLES_OK);
        mBatch = std::move(batch);
        mRow = 0;
        mDone = PQntuples(mBatch.get()) == 0;
    }

    void run(const QByteArray &statement)
    {
        check(Result(PQexecParams(mConnection.get(), statement.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), PQclear),
              PGRES_COMMAND_OK);
    }

    void check(const Result &result, ExecStatusType expected)
    {
        if (!result || PQresultStatus(result.get()) != expected)
            raiseServerError(mSource, result.get(), mConnection.get(), mTimeout);
    }

    Connection mConnection;
    QString mSource;
    int mTimeout;
    QByteArray mFetch;
    Result mBatch{nullptr, PQclear};
    std::vector<Oid> mTypes;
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

    const int commandTimeout = command.commandTimeout > 0 ? command.commandTimeout : 30;
    // Every session only reads and every statement has a time limit, both set by the server from
    // the session's start; ISO dates read the same whatever the server's own style.
    const QByteArray options = QStringLiteral("-c default_transaction_read_only=on -c statement_timeout=%1 -c DateStyle=ISO,YMD "
                                              "-c IntervalStyle=postgres -c extra_float_digits=1")
                                   .arg(qint64(commandTimeout) * 1000)
                                   .toUtf8();
    const QByteArray timeout = QByteArray::number(std::max(command.connectionTimeout, 1));
    const QByteArray databaseName = database.toUtf8();
    const QByteArray hostName = host.toUtf8();
    const QByteArray port = connection.value(QStringLiteral("Port")).toUtf8();
    const QByteArray user = connection.value(QStringLiteral("User ID")).toUtf8();
    std::vector<const char *> keys = {"dbname", "connect_timeout", "options", "client_encoding", "application_name"};
    std::vector<const char *> values = {databaseName.constData(), timeout.constData(), options.constData(), "UTF8", "coursework"};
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
    Connection server(PQconnectdbParams(keys.data(), values.data(), 0), PQfinish);
    if (!server || PQstatus(server.get()) != CONNECTION_OK)
        throw DataError::serverUnavailable(source, server ? QString::fromUtf8(PQerrorMessage(server.get())).trimmed() : QString());
    // The server's notices are no concern of the user's.
    PQsetNoticeProcessor(server.get(), [](void *, const char *) {}, nullptr);
    return std::make_unique<ServerRecordSet>(std::move(server), text, source, command);
}

} // namespace forms::provider

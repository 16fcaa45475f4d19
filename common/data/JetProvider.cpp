#include "data/DataErrors.h"
#include "data/JetReader.h"
#include "data/Provider.h"
#include "data/SqliteRecordSet.h"

#include <QFile>
#include <QSet>
#include <sqlite3.h>
#include <sys/stat.h>

namespace forms::provider {

namespace {

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Which state of a file a mirror copies: any change to the file makes a new mirror.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// The tables of one Jet file copied into an in-memory SQLite database, under the file's own
// table and column names, so that a command runs there as written.
struct Mirror {
    QString path;
    FileIdentity identity;
    SqliteHandle db;
    QStringList catalog;          // every user table of the file
    QSet<QString> copied;         // the tables copied so far, in lower case
    bool catalogKnown = false;
};

class MirrorBuilder : public JetSink {
public:
    MirrorBuilder(Mirror &mirror, const QString &source) : mMirror(mirror), mSource(source) {}
    ~MirrorBuilder() override { sqlite3_finalize(mInsert); }

    void catalogTable(const QString &name) override
    {
        if (!mMirror.catalogKnown)
            mMirror.catalog << name;
    }

    void beginTable(const QString &name, const std::vector<JetColumn> &columns) override
    {
        sqlite3_finalize(mInsert);
        mInsert = nullptr;
        QStringList definitions;
        QStringList places;
        for (const JetColumn &column : columns) {
            QString definition = quotedName(column.name) + QLatin1Char(' ') + column.declaredType;
            // Jet compares text without regard to case.
            if (column.declaredType == QLatin1String("TEXT"))
                definition += QLatin1String(" COLLATE NOCASE");
            definitions << definition;
            places << QStringLiteral("?");
        }
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(name), definitions.join(QLatin1String(", "))));
        const QByteArray insert =
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quotedName(name), places.join(QLatin1Char(','))).toUtf8();
        if (sqlite3_prepare_v2(mMirror.db.get(), insert.constData(), int(insert.size()), &mInsert, nullptr) != SQLITE_OK)
            throw DataError::damaged(mSource);
        mMirror.copied.insert(name.toLower());
    }

    void row(const std::vector<JetValue> &values) override
    {
        // The values' bytes stay put until the row is stored.
        for (std::size_t i = 0; i < values.size(); ++i) {
            const JetValue &value = values[i];
            const int place = int(i) + 1;
            switch (value.kind) {
            case JetValue::Integer:
                sqlite3_bind_int64(mInsert, place, value.integer);
                break;
            case JetValue::Real:
                sqlite3_bind_double(mInsert, place, value.real);
                break;
            case JetValue::Text:
                sqlite3_bind_text(mInsert, place, value.bytes.data(), int(value.bytes.size()), SQLITE_STATIC);
                break;
            case JetValue::Blob:
                sqlite3_bind_blob(mInsert, place, value.bytes.data(), int(value.bytes.size()), SQLITE_STATIC);
                break;
            default:
                sqlite3_bind_null(mInsert, place);
                break;
            }
        }
        if (sqlite3_step(mInsert) != SQLITE_DONE)
            throw DataError::damaged(mSource);
        sqlite3_reset(mInsert);
    }

    void exec(const QString &statement)
    {
        if (sqlite3_exec(mMirror.db.get(), statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DataError::damaged(mSource);
    }

private:
    Mirror &mMirror;
    QString mSource;
    sqlite3_stmt *mInsert = nullptr;
};

// The mirror of the file read last. A refresh of an unchanged file queries it again at once.
Mirror &currentMirror()
{
    static Mirror mirror;
    return mirror;
}

void copyTables(Mirror &mirror, const QString &commandText, const QString &source, std::chrono::milliseconds limit)
{
    // Only the tables that the command names are copied.
    const auto wanted = [&](const QString &table) {
        return !mirror.copied.contains(table.toLower()) && commandText.contains(table, Qt::CaseInsensitive);
    };
    if (mirror.catalogKnown && std::none_of(mirror.catalog.begin(), mirror.catalog.end(), wanted)) {
        checkJetFile(mirror.path, source);
        return;
    }
    MirrorBuilder builder(mirror, source);
    builder.exec(QStringLiteral("PRAGMA query_only = OFF"));
    builder.exec(QStringLiteral("BEGIN"));
    readJetFile(mirror.path, source, wanted, builder, limit);
    builder.exec(QStringLiteral("COMMIT"));
    builder.exec(QStringLiteral("PRAGMA query_only = ON"));
    mirror.catalogKnown = true;
}

} // namespace

std::unique_ptr<RecordSet> openJet(const ConnectionString &connection, const Command &command)
{
    const QString source = connection.dataSource();
    const QString path = localDatabasePath(source);
    const std::optional<FileIdentity> identity = identityOf(path);
    if (!identity)
        throw DataError::fileNotFound(source);
    Mirror &mirror = currentMirror();
    if (mirror.path != path || !(mirror.identity == *identity) || !mirror.db) {
        mirror = Mirror{path, *identity, openSqliteDatabase(QStringLiteral(":memory:"), false, source), {}, {}, false};
    }
    const QString text = command.type == CommandTable ? wholeTableCommand(command.text) : command.text;
    const int seconds = command.commandTimeout > 0 ? command.commandTimeout : 30;
    try {
        copyTables(mirror, text, source, std::chrono::seconds(seconds));
    } catch (const RuntimeError &) {
        // A failed reading leaves nothing behind: the next refresh reads the file again.
        mirror = Mirror{};
        throw;
    }
    return std::make_unique<SqliteRecordSet>(mirror.db, text, source);
}

} // namespace forms::provider

// The income query's band query through the Jet provider, read whole as the data control's record
// set gives it, against the same band read from the same rows in a native SQLite file with SQLite's
// own interface (every value converted to what the record set holds), over staff tables of 1,000,
// 100,000 and 1,000,000 rows written by the project's writer. Pairs alternate which side runs first.
//   first:  the first read of a file: every pair reads a file written anew for it (the writer's
//           bytes put in a new file outside the time measured, so both sides read from the cache);
//   repeat: the same unchanged file again, as choosing one band after another does: the first
//           reading runs in the event loop as the form's does, and the loop then runs until the
//           table's copy into SQLite that it scheduled is made (the user's pause between one
//           band and the next), untimed; the repeat reads then run on the copy.
#include "PairedRatio.h"
#include "StaffTable.h"
#include "data/JetCopies.h"
#include "data/Provider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

const char *const bandQuery = "select * from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000";

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One table size: the Jet file's bytes and the same rows in a SQLite file.
struct Rows {
    QByteArray jet;
    QString sqlite;
    int files = 0;

    explicit Rows(int count)
    {
        const jet::Table table = generatedStaffTable(count);
        jet = jet::writeDatabase({table});
        sqlite = folder().filePath(QStringLiteral("staff%1.db").arg(count));
        sqlite3 *db = nullptr;
        sqlite3_open(sqlite.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE 职工基本信息 (职工编号 INTEGER, 姓名 TEXT, 性别 TEXT, 部门 TEXT, 职称 TEXT, 月收入 CURRENCY); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO 职工基本信息 VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
        for (const auto &row : table.rows) {
            sqlite3_bind_int64(insert, 1, std::get<long long>(row[0]));
            for (int c = 1; c <= 4; ++c) {
                const QByteArray text = std::get<QString>(row[std::size_t(c)]).toUtf8();
                sqlite3_bind_text(insert, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_double(insert, 6, std::get<double>(row[5]));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // A new file holding the table: a first read of it reads it afresh.
    QString newJetFile()
    {
        const QString path = folder().filePath(QStringLiteral("staff-%1-%2.mdb").arg(jet.size()).arg(++files));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(jet);
        return path;
    }
};

Rows &rows(int count)
{
    static std::map<int, std::unique_ptr<Rows>> made;
    auto &entry = made[count];
    if (!entry)
        entry = std::make_unique<Rows>(count);
    return *entry;
}

// The baseline: the band's rows read straight from the SQLite file, every value converted.
long long nativeQuery(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, bandQuery, -1, &statement, nullptr);
    long long read = 0;
    std::vector<QVariant> row(6);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        row[0] = QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, 0)));
        for (int c = 1; c <= 4; ++c)
            row[std::size_t(c)] = QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
        row[5] = QVariant(sqlite3_column_double(statement, 5));
        ++read;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return read;
}

long long jetQuery(const QString &path)
{
    forms::Command command;
    command.text = QString::fromUtf8(bandQuery);
    const auto records = forms::openRecordSet(
        forms::ConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Data Source=") + path), command);
    long long read = 0;
    std::vector<QVariant> row;
    while (records->next(row))
        ++read;
    return read;
}

// A reading in the event loop, as the form's refresh is; the loop then runs until the copies it
// scheduled are made, for at most 30 seconds.
void readInEventLoop(const QString &path)
{
    QEventLoop loop;
    bool read = false;
    QTimer::singleShot(0, &loop, [&] {
        jetQuery(path);
        read = true;
    });
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if ((read && !forms::provider::jetCopiesPending()) || waited.elapsed() > 30000)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

void run(benchmark::State &state, bool first)
{
    Rows &table = rows(int(state.range(0)));
    QString path = table.newJetFile();
    if (!first) {
        // What a reading learns is trusted only of a file unchanged for longer than the file
        // system's clock could hide a change in; the file queried again has long been.
        QThread::msleep(250);
        QElapsedTimer copying;
        copying.start();
        readInEventLoop(path);
        state.counters["first_and_copy_ms"] = double(copying.elapsed());
    }
    const int answered = forms::provider::jetCopyCounts().answered;
    bench::Pairs pairs;
    long long jetRows = 0, nativeRows = 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            QFile::remove(path);
            path = table.newJetFile();
            state.ResumeTiming();
        }
        bench::runPair(pairs, [&] { jetRows = jetQuery(path); }, [&] { nativeRows = nativeQuery(table.sqlite); });
        state.SetIterationTime(pairs.subject.back());
        if (jetRows != nativeRows || jetRows == 0)
            state.SkipWithError("the two ways gave different rows");
    }
    QFile::remove(path);
    pairs.report(state);
    state.counters["rows_in_band"] = double(jetRows);
    if (!first)
        state.counters["on_copy"] = double(forms::provider::jetCopyCounts().answered - answered) / double(state.iterations());
}

void BM_BandFirstRead(benchmark::State &state) { run(state, true); }
void BM_BandRepeatRead(benchmark::State &state) { run(state, false); }

} // namespace

BENCHMARK(BM_BandFirstRead)->Arg(1000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandFirstRead)->Arg(100000)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandFirstRead)->Arg(1000000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandRepeatRead)->Arg(1000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandRepeatRead)->Arg(100000)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandRepeatRead)->Arg(1000000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

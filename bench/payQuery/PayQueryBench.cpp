// The income query's refresh of a band query on a 100,000-row staff table in a Jet file written by
// the project's writer, against the same rows in a native SQLite file queried directly with
// SQLite's own interface. Each iteration runs both, so the ratio compares runs side by side.
//   warm: the file is unchanged since the last refresh (choosing one band after another);
//   cold: the file is read afresh (the first refresh after start-up or after the file changed).
//   form: the shipped form itself: a band chosen in its combo box, until the grid shows the first
//         rows (it fetches the rest as they are scrolled to), against the native query of all rows.
#include "StaffTable.h"
#include "core/Settings.h"
#include "data/Provider.h"
#include "data/RecordSetModel.h"
#include "frmPayQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

constexpr int staffRows = 100000;
const char *const bandQuery = "select * from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000";

struct Files {
    QTemporaryDir dir;
    QString jet[2];
    QString sqlite;
    QString drive;   // drive E for the form: its fixed path leads to the large table

    Files()
    {
        const jet::Table table = generatedStaffTable(staffRows);
        const QByteArray bytes = jet::writeDatabase({table});
        for (int i = 0; i < 2; ++i) {
            jet[i] = dir.filePath(QStringLiteral("staff%1.mdb").arg(i));
            QFile file(jet[i]);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        drive = dir.filePath(QStringLiteral("drive"));
        QDir().mkpath(drive + QStringLiteral("/coursework/第9章/可执行文件"));
        QFile::copy(jet[0], drive + QStringLiteral("/coursework/第9章/可执行文件/职工信息.mdb"));
        sqlite = dir.filePath(QStringLiteral("staff.db"));
        sqlite3 *db = nullptr;
        sqlite3_open(sqlite.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE 职工基本信息 (职工编号 INTEGER, 姓名 TEXT, 性别 TEXT, 部门 TEXT, 职称 TEXT, 月收入 REAL); BEGIN",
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
};

Files &files()
{
    static Files f;
    return f;
}

// The baseline: the band's rows read straight from the SQLite file, every value converted.
long long nativeQuery()
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(files().sqlite.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, bandQuery, -1, &statement, nullptr);
    long long rows = 0;
    std::vector<QVariant> row(6);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        row[0] = QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, 0)));
        for (int c = 1; c <= 4; ++c)
            row[std::size_t(c)] = QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
        row[5] = QVariant(sqlite3_column_double(statement, 5));
        ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

long long jetRefresh(const QString &path)
{
    forms::Command command;
    command.text = QString::fromUtf8(bandQuery);
    const auto records = forms::openRecordSet(
        forms::ConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Data Source=") + path), command);
    long long rows = 0;
    std::vector<QVariant> row;
    while (records->next(row))
        ++rows;
    return rows;
}

double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void run(benchmark::State &state, bool cold)
{
    files();
    jetRefresh(files().jet[0]);
    double jetTime = 0;
    double nativeTime = 0;
    int flip = 0;
    for (auto _ : state) {
        long long jetRows = 0;
        long long nativeRows = 0;
        // A cold refresh alternates between two copies, so each one reads its file afresh.
        const QString &path = files().jet[cold ? (++flip & 1) : 0];
        const double jet = seconds([&] { jetRows = jetRefresh(path); });
        nativeTime += seconds([&] { nativeRows = nativeQuery(); });
        jetTime += jet;
        state.SetIterationTime(jet);
        if (jetRows != nativeRows || jetRows == 0)
            state.SkipWithError("the two ways gave different rows");
    }
    state.counters["ratio_to_native"] = jetTime / nativeTime;
    state.counters["native_ms"] = 1000 * nativeTime / double(state.iterations());
}

void BM_BandRefreshWarm(benchmark::State &state)
{
    run(state, false);
}

void BM_BandRefreshCold(benchmark::State &state)
{
    run(state, true);
}

void BM_FormBandChoice(benchmark::State &state)
{
    forms::runtimeSettings()->setValue(QStringLiteral("drives/E"), files().drive);
    frmPayQuery &form = forms::instance<frmPayQuery>();
    form.Show();
    double formTime = 0;
    double nativeTime = 0;
    int band = 0;
    long long shown = 0;
    for (auto _ : state) {
        band = band == 0 ? 1 : 0;
        const double choice = seconds([&] { form.Combo1->setListIndex(band); });
        shown = form.DataGrid1->recordSetModel()->rowCount();
        nativeTime += seconds([&] { nativeQuery(); });
        formTime += choice;
        state.SetIterationTime(choice);
    }
    state.counters["ratio_to_native"] = formTime / nativeTime;
    state.counters["rows_in_grid"] = double(shown);
}

} // namespace

BENCHMARK(BM_FormBandChoice)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandRefreshWarm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandRefreshCold)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The offscreen platform, and settings of the benchmark's own: the drive map it sets is not the user's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    forms::Application application(argc, argv, QStringLiteral("bench_payQuery"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

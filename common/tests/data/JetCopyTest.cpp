// The Jet provider's copies of tables into SQLite, made in the event loop once a command's rows
// are shown: a command on a copy gives exactly what the virtual table gives, a changed file is read
// afresh, nothing is copied without an event loop, and a copy lets the loop's other events run.
#include "DataTesting.h"
#include "RandomTables.h"
#include "StaffTable.h"
#include "data/JetCopies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace forms;
using namespace forms::testing;
using forms::provider::jetCopyCounts;

namespace {

const QString bandQuery = QStringLiteral("select * from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000");

// A command's whole answer: its fields by name and type, and its rows as the record set gives
// them, each value with its type.
struct Answer {
    std::vector<std::pair<QString, FieldType>> fields;
    std::vector<std::vector<QVariant>> rows;
};

bool sameRows(const Answer &a, const Answer &b, std::string &difference)
{
    if (a.fields != b.fields) {
        difference = "fields differ";
        return false;
    }
    if (a.rows.size() != b.rows.size()) {
        difference = "rows " + std::to_string(a.rows.size()) + " and " + std::to_string(b.rows.size());
        return false;
    }
    for (std::size_t r = 0; r < a.rows.size(); ++r)
        for (std::size_t f = 0; f < a.rows[r].size(); ++f) {
            const QVariant &x = a.rows[r][f];
            const QVariant &y = b.rows[r][f];
            if (x.typeId() != y.typeId() || x != y) {
                const auto shown = [](const QVariant &v) {
                    return v.toString().left(80).toStdString() + " (" + (v.typeName() ? v.typeName() : "null") + ")";
                };
                difference = "row " + std::to_string(r) + " field " + std::to_string(f) + ": " + shown(x) + " and " + shown(y);
                return false;
            }
        }
    return true;
}

Answer answer(const QString &path, const QString &command)
{
    Command text;
    text.text = command;
    const auto records = openRecordSet(ConnectionString(jetConnection(path)), text);
    Answer made;
    for (const Field &field : records->fields())
        made.fields.emplace_back(field.name, field.type);
    std::vector<QVariant> row;
    while (records->next(row))
        made.rows.push_back(row);
    return made;
}

// Runs `work` in the event loop, as a form's refresh runs, then lets the loop run until no copy is
// pending (30 seconds at most); `tick` runs at every pass of a repeating timer meanwhile.
void inEventLoop(const std::function<void()> &work, const std::function<void()> &tick = {})
{
    QEventLoop loop;
    bool done = false;
    QTimer::singleShot(0, &loop, [&] {
        work();
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (tick)
            tick();
        if ((done && !forms::provider::jetCopiesPending()) || waited.elapsed() > 30000)
            loop.quit();
    });
    poll.start(0);
    loop.exec();
    ASSERT_FALSE(forms::provider::jetCopiesPending()) << "the copy did not end within 30 seconds";
}

class JetCopy : public ::testing::Test {
protected:
    void SetUp() override { forms::provider::dropJetCopies(); }
    void TearDown() override { forms::provider::dropJetCopies(); }
    QTemporaryDir dir;
};

} // namespace

// The first command on a file reads the virtual tables and schedules the copy; the same command
// again runs on the copy and gives the same fields, rows, values and types. Commands that compute
// on the values take the virtual tables again, and give the same too.
TEST_F(JetCopy, CommandsOnTheCopyGiveWhatTheVirtualTableGives)
{
    struct Case {
        std::string what;
        std::vector<jet::Table> tables;
        jet::Format format;
        QStringList commands;   // on the copies
        QStringList computing;  // on the virtual tables, after the copies
    };
    std::vector<Case> cases = {
        {"sample", {staffTable()}, jet::Format::Jet3,
         {bandQuery, QStringLiteral("select * from 职工基本信息"),
          QStringLiteral("select 姓名, 月收入 from 职工基本信息 where 姓名 = '张伟' or 月收入 is null order by 月收入 desc"),
          QStringLiteral("select distinct 部门 from 职工基本信息 where 部门 > 'A' order by 部门 collate nocase")},
         {QStringLiteral("select 姓名, 月收入 / 3, typeof(月收入) from 职工基本信息"),
          QStringLiteral("select 月收入 || '' from 职工基本信息 where 月收入 like '2%'")}},
    };
    for (const jet::Format format : {jet::Format::Jet3, jet::Format::Jet4})
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            Case random{std::string(format == jet::Format::Jet3 ? "Jet 3" : "Jet 4") + " seed " + std::to_string(seed),
                        jet::randomTables(format, seed), format, {}, {}};
            for (const jet::Table &table : random.tables) {
                QString name = table.name;
                name.replace(QLatin1Char(']'), QLatin1String("]]"));
                random.commands << QStringLiteral("select * from [%1]").arg(name);
                random.computing << QStringLiteral("select count(*), sum(length(quote(rowid))) from [%1]").arg(name);
            }
            cases.push_back(random);
        }
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("copied%1.mdb").arg(++file));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.format == jet::Format::Jet3 ? jet::writeDatabase(c.tables) : jet::writeDatabase(c.tables, jet::Format::Jet4));
        }
        waitPastRecentChanges();
        // Outside the event loop: the virtual tables' answers, and no copy.
        const int scheduled = jetCopyCounts().scheduled;
        const int finished = jetCopyCounts().finished;
        const int abandoned = jetCopyCounts().abandoned;
        std::vector<Answer> expected;
        for (const QString &command : c.commands + c.computing)
            expected.push_back(answer(path, command));
        ASSERT_EQ(jetCopyCounts().scheduled, scheduled) << "copied without an event loop";
        // In the event loop, each table is read whole, and copied once its rows are read.
        for (const jet::Table &table : c.tables) {
            QString name = table.name;
            name.replace(QLatin1Char(']'), QLatin1String("]]"));
            inEventLoop([&] { answer(path, QStringLiteral("select * from [%1]").arg(name)); });
        }
        const auto copied = jetCopyCounts();
        EXPECT_EQ(copied.finished - finished, int(c.tables.size()));
        EXPECT_EQ(copied.abandoned, abandoned);
        const QStringList commands = c.commands + c.computing;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            SCOPED_TRACE(commands[i].toStdString());
            const int answered = jetCopyCounts().answered;
            const Answer again = answer(path, commands[i]);
            EXPECT_EQ(jetCopyCounts().answered - answered, c.computing.contains(commands[i]) ? 0 : 1) << "answered on the copies";
            EXPECT_FALSE(expected[std::size_t(i)].rows.empty());
            std::string difference;
            EXPECT_TRUE(sameRows(expected[std::size_t(i)], again, difference)) << difference;
        }
        // The next case counts from none, and the copies stay within their bound.
        forms::provider::dropJetCopies();
    }
}

// A file changed after its table was copied (in place with its size and times put back, or
// replaced under its name) is read afresh: its new rows, not the copy's.
TEST_F(JetCopy, AFileChangedAfterTheCopyIsReadAfresh)
{
    const jet::Table before = staffTable();
    jet::Table after = before;   // each recorded income moved one row up
    for (std::size_t i = 0; i + 1 < 12; ++i)
        after.rows[i][5] = before.rows[i + 1][5];
    after.rows[11][5] = before.rows[0][5];
    const QString fresh = dir.filePath(QStringLiteral("fresh.mdb"));
    writeJetFile(fresh, {after});
    const Answer rowsAfter = answer(fresh, bandQuery);   // written a moment ago: read afresh
    for (const JetFileChange change : {JetFileChange::InPlaceSameSizeAndTime, JetFileChange::ReplacedByRename}) {
        SCOPED_TRACE(nameOf(change));
        const QString path = dir.filePath(QStringLiteral("staff%1.mdb").arg(int(change)));
        writeJetFile(path, {before});
        waitPastRecentChanges();
        Answer first;
        inEventLoop([&] { first = answer(path, bandQuery); });
        const auto copied = jetCopyCounts();
        ASSERT_EQ(answer(path, bandQuery).rows, first.rows);
        ASSERT_EQ(jetCopyCounts().answered, copied.answered + 1) << "the copy answers the unchanged file";
        changeJetFile(path, {after}, change);
        waitPastRecentChanges();
        std::string difference;
        EXPECT_TRUE(sameRows(answer(path, bandQuery), rowsAfter, difference)) << difference;
        EXPECT_EQ(jetCopyCounts().answered, copied.answered + 1) << "the changed file's copy answered";
    }
}

// The query tool prints and exits: without a running event loop nothing is copied, not even once
// the loop's pending events are handled.
TEST_F(JetCopy, NothingIsCopiedWithoutAnEventLoop)
{
    const QString path = dir.filePath(QStringLiteral("staff.mdb"));
    writeJetFile(path, {staffTable()});
    waitPastRecentChanges();
    const auto before = jetCopyCounts();
    for (int reading = 0; reading < 3; ++reading)
        EXPECT_FALSE(answer(path, bandQuery).rows.empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::provider::jetCopiesPending());
    EXPECT_EQ(jetCopyCounts().scheduled, before.scheduled);
    EXPECT_EQ(jetCopyCounts().answered, before.answered);
    // With the loop running, the same file is copied: the case above was the loop's absence.
    inEventLoop([&] { answer(path, bandQuery); });
    EXPECT_EQ(jetCopyCounts().finished, before.finished + 1);
}

// A copy runs in slices: the event loop's other events (here a timer's) run between them.
TEST_F(JetCopy, ACopyInProgressLetsTheEventLoopRunBetweenSlices)
{
    const QString path = dir.filePath(QStringLiteral("large.mdb"));
    writeJetFile(path, {generatedStaffTable(60000)});
    waitPastRecentChanges();
    const Answer expected = answer(path, bandQuery);
    const auto before = jetCopyCounts();
    int ticksWhileCopying = 0;
    inEventLoop([&] { answer(path, bandQuery); }, [&] {
        if (forms::provider::jetCopiesPending())
            ++ticksWhileCopying;
    });
    const auto after = jetCopyCounts();
    EXPECT_EQ(after.finished, before.finished + 1);
    EXPECT_GE(after.slices - before.slices, 3) << "the copy ran in one go";
    EXPECT_GE(ticksWhileCopying, after.slices - before.slices - 1) << "the timer did not fire between slices";
    std::string difference;
    EXPECT_TRUE(sameRows(answer(path, bandQuery), expected, difference)) << difference;
    EXPECT_EQ(jetCopyCounts().answered, after.answered + 1);
}

// A file changed while its table is being copied (between two slices) abandons the copy: the next
// command reads the changed file.
TEST_F(JetCopy, AFileChangedWhileItIsCopiedAbandonsTheCopy)
{
    const jet::Table before = generatedStaffTable(60000);
    jet::Table after = before;
    for (auto &row : after.rows)
        row[5] = std::get<double>(row[5]) + 1000.0;   // the same bytes' length, other incomes
    const QString fresh = dir.filePath(QStringLiteral("fresh.mdb"));
    writeJetFile(fresh, {after});
    const Answer rowsAfter = answer(fresh, bandQuery);
    for (const JetFileChange change : {JetFileChange::InPlaceSameSizeAndTime, JetFileChange::ReplacedByRename}) {
        SCOPED_TRACE(nameOf(change));
        const QString path = dir.filePath(QStringLiteral("large%1.mdb").arg(int(change)));
        writeJetFile(path, {before});
        waitPastRecentChanges();
        const auto started = jetCopyCounts();
        bool changed = false;
        inEventLoop([&] { answer(path, bandQuery); }, [&] {
            if (!changed && jetCopyCounts().slices > started.slices && forms::provider::jetCopiesPending()) {
                changeJetFile(path, {after}, change);
                changed = true;
            }
        });
        ASSERT_TRUE(changed) << "the copy ended before a second slice";
        EXPECT_EQ(jetCopyCounts().abandoned, started.abandoned + 1);
        EXPECT_EQ(jetCopyCounts().finished, started.finished);
        waitPastRecentChanges();
        std::string difference;
        EXPECT_TRUE(sameRows(answer(path, bandQuery), rowsAfter, difference)) << difference;
    }
}

// A process killed while it held copies cannot remove their folder: the next copy of another
// process removes the folders of processes that have ended, and no other.
TEST_F(JetCopy, TheFoldersOfEndedProcessesAreRemoved)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const QDir temporary(QDir::tempPath());
    const QString ended = temporary.filePath(QStringLiteral("forms-jet-copies-%1-test").arg(child));
    const QString living = temporary.filePath(QStringLiteral("forms-jet-copies-%1-test").arg(::getpid()));
    for (const QString &folder : {ended, living}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile table(folder + QStringLiteral("/table1.db"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    }
    const QString path = dir.filePath(QStringLiteral("staff.mdb"));
    writeJetFile(path, {staffTable()});
    waitPastRecentChanges();
    inEventLoop([&] { answer(path, bandQuery); });
    EXPECT_FALSE(QDir(ended).exists()) << "the ended process's folder is left";
    EXPECT_TRUE(QDir(living).exists()) << "a living process's folder was removed";
    QDir(living).removeRecursively();
    QDir(ended).removeRecursively();
}

// Random Jet 3 and Jet 4 files, each table read three ways: as the writer meant it, as mdb-export
// prints it, and as the query tool prints it. mdb-export is the oracle: where it and the writer's
// intent disagree the file is wrong, and where the query tool disagrees with it the reader is.
// A failure names its format and seed; FORMS_JET_DIFFERENTIAL_SEED=N replays that one seed, and
// FORMS_JET_DIFFERENTIAL_SEEDS=N runs seeds 1 to N (5 by default). `writeJetFiles DIR 1 N`
// writes the seed's files for a closer look.
#include "DataTesting.h"
#include "RandomTables.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace forms::testing;
using jet::Type;

namespace {

// The single-seed variable wins over the count, so one failing seed can be replayed while the
// count is still set. A variable that is unset or not a whole number leaves `ok` false and falls
// through to the next choice.
std::vector<std::uint32_t> seeds()
{
    bool ok = false;
    const int one = qEnvironmentVariableIntValue("FORMS_JET_DIFFERENTIAL_SEED", &ok);
    if (ok)
        return {std::uint32_t(one)};
    const int count = qEnvironmentVariableIntValue("FORMS_JET_DIFFERENTIAL_SEEDS", &ok);
    std::vector<std::uint32_t> result;
    // `ok` now tells of the count, not of the single seed read before it. A count of 0 gives an
    // empty list, and the tests' loops then run no seed.
    for (int seed = 1; seed <= (ok ? count : 5); ++seed)
        result.push_back(std::uint32_t(seed));
    return result;
}

// Upper case matters: `disagreement` compares this text with the export's character by character.
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// A replication id as mdbtools prints it: the first three groups' bytes reversed, the last eight
// in one group.
QString guidText(const QByteArray &id)
{
    // Takes the bytes in the order given, so a group stored low byte first is written high byte
    // first. The cast makes each byte an unsigned number, and the width of 2 keeps a leading zero:
    // 0x0A gives 0A. The id must hold 16 bytes, since every index up to 15 is read.
    auto bytes = [&](std::initializer_list<int> order) {
        QString text;
        for (int i : order)
            text += QStringLiteral("%1").arg(quint8(id[i]), 2, 16, QLatin1Char('0')).toUpper();
        return text;
    };
    // The bytes 00 01 02 and so on to 0F give {03020100-0504-0706-08090A0B0C0D0E0F}.
    return QLatin1Char('{') + bytes({3, 2, 1, 0}) + QLatin1Char('-') + bytes({5, 4}) + QLatin1Char('-') + bytes({7, 6})
           + QLatin1Char('-') + bytes({8, 9, 10, 11, 12, 13, 14, 15}) + QLatin1Char('}');
}

// A scaled whole number with its decimals.
QString decimalText(long long unscaled, int scale)
{
    // The magnitude is taken in unsigned arithmetic, because the lowest long long has no positive
    // counterpart and negating it as signed would overflow.
    QString digits = QString::number(unscaled < 0 ? 0ULL - static_cast<unsigned long long>(unscaled)
                                                  : static_cast<unsigned long long>(unscaled));
    if (scale > 0) {
        // Zeros are put in front until one digit stands before the point. For -5 at scale 4, four
        // zeros make 00005, the point goes in at 1, and the result is -0.0005.
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return (unscaled < 0 ? QStringLiteral("-") : QString()) + digits;
}

// What the writer meant a value to be, beside what mdbtools printed of it; empty when they agree.
std::string disagreement(const jet::Column &column, const jet::Value &value, const QString &printed)
{
    // An exact comparison of texts. Both sides are cut to 120 characters in the message only, so a
    // long memo does not flood the output.
    auto differs = [&](const QString &meant) {
        return meant == printed ? std::string() : "meant " + meant.left(120).toStdString() + ", printed " + printed.left(120).toStdString();
    };
    // A null prints as empty text, except in a Boolean column, where it prints as 0 like a false.
    if (std::holds_alternative<std::monostate>(value))
        return differs(column.type == Type::Boolean ? QStringLiteral("0") : QString());
    const jet::Value *content = &value;
    jet::Value unwrapped;
    // A value wrapped as a long value is compared by what it holds, so the switch below needs no
    // case for the wrapper. `content` then points into `unwrapped`, which must therefore outlive
    // every use of the lambdas below.
    if (const auto *off = std::get_if<jet::LongValue>(&value)) {
        std::visit([&](const auto &inner) { unwrapped = inner; }, off->value);
        content = &unwrapped;
    }
    // The same column type may be given a whole number or a double in the test data. Anything else
    // makes std::get throw.
    auto number = [&] {
        if (const auto *whole = std::get_if<long long>(content))
            return double(*whole);
        return std::get<double>(*content);
    };
    // The tolerance is relative to the meant value. The floor of 1e-300 keeps the bound above zero
    // when that value is 0, so only a printed zero, or next to it, passes then. Text that is no
    // number leaves `ok` false and is reported.
    auto near = [&](double tolerance) {
        bool ok = false;
        const double p = printed.toDouble(&ok);
        const double n = number();
        return ok && std::abs(p - n) <= tolerance * std::max(1e-300, std::abs(n)) ? std::string() : differs(QString::number(n, 'g', 17));
    };
    switch (column.type) {
    case Type::Boolean: return differs(number() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    case Type::Byte:
    case Type::Integer:
    case Type::Long: return differs(QString::number(std::get<long long>(*content)));
    // Currency is compared as a whole number of ten-thousandths, with all four decimals printed:
    // 1999.5 becomes 19995000 and then 1999.5000.
    case Type::Currency: return differs(decimalText(std::llround(number() * 10000.0), 4));
    case Type::Single: return near(1e-7);
    case Type::Double: return near(1e-15);
    // The value counts days from 1899-12-30, with the time as a fraction: 1.5 is 129600 seconds,
    // or 1899-12-31 12:00:00. The printed date is rebuilt in UTC, since otherwise the local zone's
    // offset would enter the difference. One second either way is allowed for rounding of the
    // fraction.
    case Type::DateTime: {
        const double days = number();
        const QDateTime meant = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
                                    .addSecs(std::llround(days * 86400.0));
        const QDateTime read = QDateTime::fromString(printed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime readUtc(read.date(), read.time(), Qt::UTC);
        return read.isValid() && std::abs(readUtc.secsTo(meant)) <= 1 ? std::string()
                                                                       : differs(meant.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    case Type::Binary:
    case Type::Ole: return differs(hex(std::get<QByteArray>(*content)));
    case Type::Text:
    case Type::Memo: return differs(std::get<QString>(*content));
    case Type::ReplicationId: return differs(guidText(std::get<QByteArray>(*content)));
    // The value holds the digits without their point, and the column's scale places it: 12345 at
    // scale 2 is 123.45.
    case Type::Numeric: return differs(decimalText(std::get<long long>(*content), column.scale));
    }
    return "a column of no known type";
}

// A failed ASSERT leaves only this function, so the caller goes on to the next seed. The tables
// and the file come from two separate calls with the same seed; the comparison holds only while
// both give the same tables.
void holdToMdbtools(jet::Format format, std::uint32_t seed)
{
    const std::string which = std::string(format == jet::Format::Jet3 ? "Jet 3" : "Jet 4") + " seed " + std::to_string(seed);
    SCOPED_TRACE(which);
    const std::vector<jet::Table> tables = jet::randomTables(format, seed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random.mdb"));
    {
        // The block closes the file, and so flushes it, before other processes read it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jet::randomDatabase(format, seed));
    }
    QStringList names;
    for (const jet::Table &table : tables)
        names << table.name;
    ASSERT_EQ(mdbTables(path), names);
    for (const jet::Table &table : tables) {
        SCOPED_TRACE(table.name.toStdString());
        // Deleted columns are not printed, so the index of a printed field is an index into
        // `live`, not into the table's columns.
        std::vector<const jet::Column *> live;
        for (const jet::Column &column : table.columns)
            if (!column.deleted)
                live.push_back(&column);
        std::vector<QStringList> printed = parseCsv(mdbExport(path, table.name));
        ASSERT_FALSE(printed.empty());
        // mdb-export prints a replication id as text, and then that text in hex.
        for (std::size_t f = 0; f < live.size(); ++f)
            if (live[f]->type == Type::ReplicationId)
                for (std::size_t r = 1; r < printed.size(); ++r)
                    if (qsizetype(f) < printed[r].size())
                        printed[r][qsizetype(f)] = QString::fromLatin1(QByteArray::fromHex(printed[r][qsizetype(f)].toLatin1()));

        // mdb-export against the writer's intent: the names, then every row that is not deleted.
        QStringList header;
        for (const jet::Column *column : live)
            header << column->name;
        ASSERT_EQ(printed.front().join(QLatin1Char('|')).toStdString(), header.join(QLatin1Char('|')).toStdString());
        // Pointers spare copying the rows; `tables` is not changed while they are in use. The
        // deleted rows are known by their index in the table.
        std::vector<const std::vector<jet::Value> *> rows;
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            if (!table.deletedRows.count(r))
                rows.push_back(&table.rows[r]);
        // The first record is the header. The check for an empty result above keeps this
        // subtraction from wrapping round.
        ASSERT_EQ(printed.size() - 1, rows.size()) << "rows mdb-export printed";
        // One count serves both comparisons of a table, so ten differences from the writer also
        // skip the values of the query tool. It is looked at once a row, so a row already begun is
        // reported whole.
        int wrong = 0;
        for (std::size_t r = 0; r < rows.size() && wrong < 10; ++r) {
            ASSERT_EQ(printed[r + 1].size(), qsizetype(live.size())) << "row " << r;
            // `c` walks the declared columns and `f` the printed ones. With the second of three
            // columns deleted, the third has c = 2 and f = 1.
            std::size_t f = 0;
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                if (table.columns[c].deleted)
                    continue;
                const std::string why = disagreement(table.columns[c], (*rows[r])[c], printed[r + 1][qsizetype(f)]);
                if (!why.empty()) {
                    ADD_FAILURE() << "mdb-export reads row " << r << " column " << table.columns[c].name.toStdString()
                                  << " otherwise than written: " << why;
                    ++wrong;
                }
                ++f;
            }
        }

        // The query tool against mdb-export: every value, through the normaliser.
        int exit = -1;
        QByteArray error;
        const QByteArray out = runTool(QStringLiteral(QUERY_DATABASE),
                                       {jetConnection(path), QStringLiteral("select * from [%1]").arg(table.name)}, &exit, &error);
        ASSERT_EQ(exit, 0) << error.toStdString();
        const std::vector<QStringList> ours = parseCsv(out);
        ASSERT_EQ(ours.size(), printed.size()) << "rows the query tool printed";
        for (std::size_t r = 0; r < ours.size() && wrong < 10; ++r) {
            ASSERT_EQ(ours[r].size(), printed[r].size()) << "row " << r;
            for (qsizetype f = 0; f < ours[r].size(); ++f) {
                // Record 0 is the header, whose names are no numbers of the column's type. A
                // Single carries only about seven digits, so two printings of it may differ sooner
                // than the 1e-9 used elsewhere.
                const bool single = r > 0 && live[std::size_t(f)]->type == Type::Single;
                if (!sameValue(printed[r][f], ours[r][f], single ? 1e-7 : 1e-9)) {
                    ADD_FAILURE() << "row " << int(r) - 1 << " column " << printed[0][f].toStdString() << ": mdb-export "
                                  << printed[r][f].left(120).toStdString() << ", query tool " << ours[r][f].left(120).toStdString();
                    ++wrong;
                }
            }
        }
    }
}

} // namespace

TEST(JetDifferential, Jet3FilesReadAsMdbExportReadsThem)
{
    for (const std::uint32_t seed : seeds())
        holdToMdbtools(jet::Format::Jet3, seed);
}

TEST(JetDifferential, Jet4FilesReadAsMdbExportReadsThem)
{
    for (const std::uint32_t seed : seeds())
        holdToMdbtools(jet::Format::Jet4, seed);
}

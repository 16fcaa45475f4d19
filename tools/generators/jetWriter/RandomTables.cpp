#include "RandomTables.h"

#include <QStringList>
#include <cmath>
#include <random>

namespace jet {

namespace {

// Characters of the code page 936 that real Chinese text is made of, and (Jet 4 only) others:
// Latin letters with accents, Greek, Cyrillic, and characters whose low byte is 0, which the
// compressed form cannot hold.
const QString chinese = QStringLiteral("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过"
                                       "子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体"
                                       "制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数"
                                       "职工姓名性别部门称月收入张伟王芳李娜刘洋陈静杨帆赵磊黄敏周杰吴霞徐强孙丽马超");
const QString otherScripts = QStringLiteral("éüßçñÅøΩπλЖжЯ€‰™ĀŐ丁一丂");
const QString ascii = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.;:\"'-_()[]{}!?#%&*+=/\\|~\n\t");

class Random {
public:
    explicit Random(std::uint32_t seed) : mEngine(seed) {}

    // A whole number from `low` to `high`, both included.
    long long between(long long low, long long high)
    {
        const unsigned long long span = static_cast<unsigned long long>(high - low) + 1;
        const unsigned long long draw = static_cast<unsigned long long>(mEngine()) << 32 | mEngine();
        return span == 0 ? static_cast<long long>(draw) : low + static_cast<long long>(draw % span);
    }
    bool chance(int percent) { return between(0, 99) < percent; }
    template <typename T>
    const T &pick(const std::vector<T> &choices) { return choices[std::size_t(between(0, qsizetype(choices.size()) - 1))]; }
    QChar pick(const QString &characters) { return characters.at(qsizetype(between(0, characters.size() - 1))); }

private:
    std::mt19937 mEngine;
};

class Generator {
public:
    Generator(Format format, std::uint32_t seed) : mFormat(format), mSeed(seed), mRandom(seed) {}

    std::vector<Table> tables()
    {
        std::vector<Table> result;
        const int count = int(mRandom.between(1, 3));
        for (int t = 0; t < count; ++t)
            result.push_back(table(t));
        if (mRandom.chance(35))
            result.push_back(wideTable(count));
        // A long table in every fourth file (seeds 1, 5, 9, ...), so that a few seeds hold one.
        if (mSeed % 4 == 1)
            result.push_back(longTable(int(result.size())));
        return result;
    }

private:
    bool jet4() const { return mFormat == Format::Jet4; }

    // Bytes a character takes in the file, uncompressed.
    int width(QChar c) const { return jet4() || c.unicode() >= 0x80 ? 2 : 1; }

    // Text of at most `bytes` bytes (and about `least` at least), each character from one of the
    // kinds the seed favours.
    QString text(int bytes, int least = 0)
    {
        const int kind = int(mRandom.between(0, 3));
        QString result;
        int used = 0;
        const int length = int(mRandom.between(least, bytes));
        while (true) {
            QChar c;
            const int which = kind == 0 ? 0 : kind == 1 ? 1 : int(mRandom.between(0, jet4() ? 2 : 1));
            c = which == 0 ? mRandom.pick(ascii) : which == 1 ? mRandom.pick(chinese) : mRandom.pick(otherScripts);
            if (used + width(c) > length)
                break;
            result += c;
            used += width(c);
        }
        return result;
    }

    // Bytes of any value, but binary columns' have no 0, where mdb-export ends them.
    QByteArray bytes(int most, int lowest = 0, int fewest = 0)
    {
        QByteArray result;
        const int length = int(mRandom.between(fewest, most));
        for (int i = 0; i < length; ++i)
            result.append(char(mRandom.between(lowest, 255)));
        return result;
    }

    double real()
    {
        switch (mRandom.between(0, 4)) {
        case 0: return double(mRandom.between(-100000, 100000));
        case 1: return double(mRandom.between(-10000000, 10000000)) / 1000.0;
        case 2: return std::ldexp(double(mRandom.between(-(1LL << 52), 1LL << 52)), int(mRandom.between(-80, 30)));
        case 3: return std::ldexp(double(mRandom.between(1, 1LL << 52)), int(mRandom.between(-1000, 960)));
        default: return 0.0;
        }
    }

    Value value(const Column &column)
    {
        if (column.type != Type::Boolean && mRandom.chance(15))
            return {};
        switch (column.type) {
        case Type::Boolean: return mRandom.between(0, 1);
        case Type::Byte: return mRandom.between(0, 255);
        case Type::Integer: return mRandom.between(-32768, 32767);
        case Type::Long: return mRandom.chance(10) ? mRandom.pick(std::vector<long long>{-2147483647LL - 1, 2147483647LL, 0})
                                                   : mRandom.between(-2147483647LL - 1, 2147483647LL);
        case Type::Currency: {
            // Whole ten-thousandths, as the format stores them.
            const long long units = mRandom.chance(50) ? mRandom.between(-10000000, 10000000)
                                                       : mRandom.between(-(1LL << 49), 1LL << 49);
            return double(units) / 10000.0;
        }
        case Type::Single: {
            const double n = mRandom.chance(50) ? double(mRandom.between(-4000, 4000)) / 8.0
                                                : std::ldexp(double(mRandom.between(-(1 << 23), 1 << 23)), int(mRandom.between(-40, 40)));
            return double(float(n));
        }
        case Type::Double: return real();
        case Type::DateTime: {
            // Whole seconds from 1899-12-30 to 4637: mdbtools prints no date outside.
            const long long day = mRandom.chance(70) ? mRandom.between(0, 60000) : mRandom.between(0, 999999);
            const long long second = mRandom.chance(30) ? 0 : mRandom.between(0, 86399);
            return double(day) + double(second) / 86400.0;
        }
        case Type::Binary: return bytes(column.size, 1);
        case Type::Text: return text(jet4() ? 2 * column.size : column.size);
        case Type::ReplicationId: {
            QByteArray id;
            for (int i = 0; i < 16; ++i)
                id.append(char(mRandom.between(0, 255)));
            return id;
        }
        case Type::Numeric: {
            const int digits = std::min(column.precision, 18);
            long long limit = 1;
            for (int d = 0; d < digits; ++d)
                limit *= 10;
            return mRandom.between(-(limit - 1), limit - 1);
        }
        case Type::Memo:
        case Type::Ole: {
            // In the row, alone on a long-value page, or over a chain of them; mdb-export reads no
            // empty value off the row, and the writer would not put one there.
            const int where = int(mRandom.between(0, 2));
            const int page = jet4() ? 4096 : 2048;
            const int most = where == 0 ? 120 : where == 1 ? page - 40 : 3 * page;
            const int least = where == 0 ? 0 : where == 1 ? 4 : page;
            Value content;
            std::variant<QString, QByteArray> inner;
            if (column.type == Type::Memo)
                inner = text(most, least);
            else
                inner = bytes(most, 0, least);
            if (where == 0) {
                std::visit([&](const auto &v) { content = v; }, inner);
                return content;
            }
            return LongValue{inner, where == 1 ? Placement::OnePage : Placement::PageChain};
        }
        }
        return {};
    }

    Column column(Type type, int number)
    {
        static const QStringList stems = {QStringLiteral("列"), QStringLiteral("col"), QStringLiteral("名称 "),
                                          QStringLiteral("Field_"), QStringLiteral("收入")};
        Column c{stems.at(qsizetype(mRandom.between(0, stems.size() - 1))) + QString::number(number), type};
        if (type == Type::Text)
            c.size = int(mRandom.between(1, jet4() ? 120 : 160));
        if (type == Type::Binary)
            c.size = int(mRandom.between(1, jet4() ? 200 : 100));
        if (type == Type::Numeric) {
            c.precision = int(mRandom.between(1, 28));
            c.scale = int(mRandom.between(0, c.precision));
        }
        c.compressed = jet4() && mRandom.chance(60);
        return c;
    }

    // A table of so many columns with long names that its definition takes more than a page.
    Table wideTable(int number)
    {
        Table t{QStringLiteral("宽表") + QString::number(number), {}, {}};
        const std::vector<Type> types = {Type::Boolean, Type::Byte, Type::Integer, Type::Long, Type::Text};
        const int columns = int(mRandom.between(jet4() ? 100 : 60, jet4() ? 160 : 120));
        for (int c = 0; c < columns; ++c) {
            Column column = this->column(mRandom.pick(types), c);
            column.name = QStringLiteral("很长的列名字第%1列").arg(c);
            column.size = std::min(column.size, 4);
            column.deleted = mRandom.chance(3);
            t.columns.push_back(column);
        }
        for (int r = int(mRandom.between(1, 20)); r > 0; --r) {
            std::vector<Value> values;
            for (const Column &c : t.columns)
                values.push_back(value(c));
            t.rows.push_back(values);
        }
        return t;
    }

    // A table of more data pages than a map row spans, so that its usage map is a list of map pages.
    Table longTable(int number)
    {
        Table t{QStringLiteral("长表") + QString::number(number), {{QStringLiteral("编号"), Type::Long}}, {}};
        for (int c = 0; c < 3; ++c)
            t.columns.push_back({QStringLiteral("文字%1").arg(c), Type::Text, 255});
        const int rows = jet4() ? 1500 : 3000;
        for (int r = 0; r < rows; ++r) {
            std::vector<Value> values{static_cast<long long>(r)};
            for (int c = 0; c < 3; ++c)
                values.push_back(mRandom.chance(5) ? Value() : Value(text(jet4() ? 510 : 255, jet4() ? 460 : 230)));
            t.rows.push_back(values);
            if (mRandom.chance(3))
                t.deletedRows.insert(std::size_t(r));
        }
        return t;
    }

    Table table(int number)
    {
        static const QStringList names = {QStringLiteral("随机表"), QStringLiteral("Random "), QStringLiteral("职工_"),
                                          QStringLiteral("t")};
        Table t{names.at(number % names.size()) + QString::number(number), {}, {}};
        std::vector<Type> types = {Type::Boolean, Type::Byte,   Type::Integer, Type::Long, Type::Currency,
                                   Type::Single,  Type::Double, Type::DateTime, Type::Binary, Type::Text,
                                   Type::Ole,     Type::Memo,   Type::ReplicationId};
        if (jet4())
            types.push_back(Type::Numeric);
        // The first table has a column of every type, the others a few; any may have more, and
        // dropped ones.
        std::vector<Type> chosen;
        if (number == 0) {
            chosen = types;
        } else {
            for (int i = int(mRandom.between(1, 5)); i > 0; --i)
                chosen.push_back(mRandom.pick(types));
        }
        for (int i = int(mRandom.between(0, 4)); i > 0; --i)
            chosen.push_back(mRandom.pick(types));
        for (std::size_t i = chosen.size(); i > 1; --i)
            std::swap(chosen[i - 1], chosen[std::size_t(mRandom.between(0, qsizetype(i) - 1))]);
        for (std::size_t i = 0; i < chosen.size(); ++i)
            t.columns.push_back(column(chosen[i], int(i)));
        const int dropped = mRandom.chance(50) ? int(mRandom.between(1, 2)) : 0;
        for (int d = 0; d < dropped; ++d) {
            Column gone = column(mRandom.pick(types), int(t.columns.size()));
            gone.deleted = true;
            t.columns.insert(t.columns.begin() + qsizetype(mRandom.between(0, qsizetype(t.columns.size()))), gone);
        }
        // Every row must fit a page, whatever its values: the widest text and binary columns
        // narrow until the widest row does.
        const int page = jet4() ? 4096 : 2048;
        auto widest = [&] {
            int bytes = 0;
            for (const Column &c : t.columns)
                bytes += c.type == Type::Text ? (jet4() ? 2 : 1) * c.size + 2
                         : c.type == Type::Binary ? c.size + 2
                         : c.type == Type::Memo || c.type == Type::Ole ? 12 + 120 + 2
                         : 17;
            return bytes + 16;
        };
        while (widest() > page * 3 / 4) {
            Column *wide = nullptr;
            for (Column &c : t.columns)
                if ((c.type == Type::Text || c.type == Type::Binary) && (!wide || c.size > wide->size))
                    wide = &c;
            if (!wide || wide->size == 1)
                break;
            wide->size /= 2;
        }
        // Rows over several pages in the first table, few or none in the others.
        const int rows = number == 0 ? int(mRandom.between(40, 260)) : mRandom.chance(20) ? 0 : int(mRandom.between(1, 40));
        for (int r = 0; r < rows; ++r) {
            std::vector<Value> values;
            for (const Column &c : t.columns)
                values.push_back(value(c));
            t.rows.push_back(values);
            if (mRandom.chance(8))
                t.deletedRows.insert(std::size_t(r));
        }
        return t;
    }

    Format mFormat;
    std::uint32_t mSeed;
    Random mRandom;
};

} // namespace

std::vector<Table> randomTables(Format format, std::uint32_t seed)
{
    return Generator(format, seed).tables();
}

QByteArray randomDatabase(Format format, std::uint32_t seed)
{
    return writeDatabase(randomTables(format, seed), format, 936, format == Format::Jet4 ? 1033 : 2052);
}

} // namespace jet

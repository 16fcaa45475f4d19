#include "data/RecordSetModel.h"

#include "core/RuntimeError.h"
#include "dialogs/Modal.h"
#include "data/Csv.h"
#include "text/Conversions.h"

#include <new>

#include <QDateTime>

namespace forms {

RecordSetModel::RecordSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setRecordSet(std::shared_ptr<RecordSet> records, int batch)
{
    beginResetModel();
    mRecords = std::move(records);
    mRows.clear();
    // A batch of 0 would fetch nothing and never reach the end, so the view could go on asking for
    // ever.
    mBatch = std::max(batch, 1);
    mAtEnd = !mRecords;
    endResetModel();
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !mRecords ? 0 : int(mRecords->fields().size());
}

QString RecordSetModel::displayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return plainDecimal(value.toDouble());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex().toUpper());
    default:
        if (value.metaType() == QMetaType::fromType<ExactValue>())
            return value.value<ExactValue>().text;
        return value.toString();
    }
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(mRows.size()))
        return {};
    const QVariant &value = mRows[std::size_t(index.row())][std::size_t(index.column())];
    if (role == Qt::DisplayRole)
        return displayText(value);
    // A screen reader passes over a cell that shows nothing without a word, and a row read
    // aloud then loses a column: such a cell is read as empty. Other cells read as they show.
    if (role == Qt::AccessibleTextRole && displayText(value).isEmpty())
        return QStringLiteral("空白");
    if (role == Qt::TextAlignmentRole) {
        const int type = value.typeId();
        // Numbers align right so that their digits line up; an exact value counts as one only if
        // its text parses as a number.
        const bool number = type == QMetaType::LongLong || type == QMetaType::Double
                            || (value.metaType() == QMetaType::fromType<ExactValue>() && value.value<ExactValue>().isNumber());
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return mRecords && section < int(mRecords->fields().size()) ? mRecords->fields()[std::size_t(section)].name : QVariant();
    return QVariant();
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    // Read-only: rows can be chosen, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool RecordSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !mAtEnd;
}

void RecordSetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || mAtEnd)
        return;
    std::vector<std::vector<QVariant>> batch;
    std::vector<QVariant> row;
    try {
        while (int(batch.size()) < mBatch && mRecords->next(row))
            batch.push_back(row);
        mAtEnd = int(batch.size()) < mBatch;
    } catch (const RuntimeError &error) {
        // A failure while reading on: the rows read so far stay, the reading stops, and the user
        // is told once.
        mAtEnd = true;
        msgBox(error.message(), MsgBoxStyle::Critical);
    } catch (const std::bad_alloc &) {
        // Keeping the rows can need more than the memory left, even where each row could be read.
        mAtEnd = true;
        batch.clear();
        batch.shrink_to_fit();
        msgBox(QStringLiteral("内存不足，无法读取更多的记录。"), MsgBoxStyle::Critical);
    }
    if (batch.empty())
        return;
    beginInsertRows({}, int(mRows.size()), int(mRows.size() + batch.size()) - 1);
    for (auto &fetched : batch)
        mRows.push_back(std::move(fetched));
    endInsertRows();
}

} // namespace forms

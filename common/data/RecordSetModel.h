#pragma once

#include "data/RecordSet.h"

#include <QAbstractTableModel>
#include <memory>

namespace forms {

// A record set as a read-only table: its fields as the columns, its rows fetched in batches as
// the view asks for them, so a large result shows its first rows at once.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(QObject *parent = nullptr);

    // Shows another record set (or none); rows are fetched `batch` at a time.
    void setRecordSet(std::shared_ptr<RecordSet> records, int batch);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // How a value shows in a cell.
    static QString displayText(const QVariant &value);

private:
    std::shared_ptr<RecordSet> mRecords;
    std::vector<std::vector<QVariant>> mRows;
    int mBatch = 50;
    bool mAtEnd = true;
};

} // namespace forms

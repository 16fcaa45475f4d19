#pragma once

#include "forms/kinds/Control.h"

#include <QTableView>

namespace forms {

class DataControl;
class RecordSetModel;

// The data grid: shows the record set of the data control that its row names as its data source,
// the fields under their names and the rows as the record set gives them, read-only. Rows are
// fetched as they come into view; each refresh of the data control replaces them all.
class DataGrid : public QTableView, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "DataGrid";
    struct Properties {
        QString dataSource;  // the data control whose record set it shows
    };

    DataGrid(const ControlRow &row, QWidget *parent);

    QWidget *widget() override { return this; }
    // Finds the data control that the row names and shows its record set from then on.
    void bind(const LayoutHost &host) override;

    DataControl *dataSource() const { return mSource; }
    RecordSetModel *recordSetModel() const { return mModel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The table it shows, as its data control's design-time record source names it.
    QString shownName() const override { return mTableName; }

private:
    void showRecordSet();

    QString mSourceName;
    QString mTableName;
    DataControl *mSource = nullptr;
    RecordSetModel *mModel;
};

} // namespace forms

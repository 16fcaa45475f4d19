#include "data/DataGrid.h"

#include "data/DataControl.h"
#include "data/Provider.h"
#include "data/RecordSetModel.h"
#include "forms/hosting/LayoutHost.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace forms {

DataGrid::DataGrid(const ControlRow &row, QWidget *parent)
    : QTableView(parent), Control(row), mModel(new RecordSetModel(this))
{
    setObjectName(row.name);
    setModel(mModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move between cells; Tab moves on to the next control.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The record selector column: a narrow margin on the left, no numbers.
    verticalHeader()->setFixedWidth(12);
    applyWidgetRow(row);
    mSourceName = row.own<DataGrid>().dataSource;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Tab leaves the grid too, as it leaves any control that could take Tab for itself.
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier)) {
        focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::bind(const LayoutHost &host)
{
    if (mSourceName.isEmpty())
        return;
    mSource = host.control<DataControl>(mSourceName);
    if (mSource->commandType() == CommandTable)
        mTableName = mSource->recordSource();
    connect(mSource, &DataControl::recordSetChanged, this, &DataGrid::showRecordSet);
}

void DataGrid::showRecordSet()
{
    mModel->setRecordSet(mSource->recordSet(), mSource->settings().cacheSize);
    // The first rows at once, the columns as wide as they need; the rest as they are scrolled to.
    if (mModel->canFetchMore({}))
        mModel->fetchMore({});
    resizeColumnsToContents();
}

} // namespace forms

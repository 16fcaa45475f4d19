// The data control and the grid bound to it, on a form of the test's own: the design-time
// settings, the connection string's keywords, refreshing and the maximum of records.
#include "DataTesting.h"
#include "StaffTable.h"
#include "data/ConnectionString.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/RecordSetModel.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;
using namespace forms::testing;

TEST(ConnectionString, ReadsKeywordsRegardlessOfCaseAndQuoting)
{
    struct Case {
        const char *text;
        const char *keyword;
        const char *value;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=E:\\a\\b.mdb", "data source", "E:\\a\\b.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=E:\\a\\b.mdb", "PROVIDER", "Microsoft.Jet.OLEDB.3.51"},
        {" Provider = SQLite ; Data Source = /tmp/x.db ", "Data Source", "/tmp/x.db"},
        {"Data Source=\"C:\\a;b.mdb\";Provider=SQLite", "Data Source", "C:\\a;b.mdb"},
        {"Data Source='it''s.mdb'", "Data Source", "it's.mdb"},
        {"User ID=a;User ID=b", "user id", "b"},
        {"Provider=SQLite", "Data Source", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConnectionString(QString::fromUtf8(c.text)).value(QString::fromUtf8(c.keyword)), QString::fromUtf8(c.value)) << c.text;
}

namespace {

Layout gridLayout(const QString &path, int maxRecords)
{
    return Layout{{"frmData", formRow, 0, 0, 6000, 3000, "数据"},
                  {{"Adodc1", kind<DataControl>, 0, 0, 1000, 300, "",
                    {.visible = false,
                     .data = {.connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path,
                              .commandType = CommandTable,
                              .recordSource = "职工基本信息",
                              .cacheSize = 4,
                              .maxRecords = maxRecords}}},
                   {"DataGrid1", kind<DataGrid>, 0, 0, 6000, 2000, "", {.tabIndex = 0}, {.dataSource = "Adodc1"}}}};
}

int allRows(RecordSetModel *model)
{
    while (model->canFetchMore({}))
        model->fetchMore({});
    return model->rowCount();
}

// The sample's staff table in a file of the test's own.
class DataControlTest : public ::testing::Test {
protected:
    void SetUp() override { writeJetFile(path, {staffTable()}); }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.mdb"));
    ScriptedModal modal;
};

} // namespace

TEST_F(DataControlTest, OpensAtLoadAndEachRefreshReplacesTheRows)
{
    Form form(gridLayout(path, 0));
    auto *data = form.control<DataControl>("Adodc1");
    auto *grid = form.control<DataGrid>("DataGrid1");
    EXPECT_EQ(data->recordSet(), nullptr);
    form.runLoad();
    ASSERT_NE(data->recordSet(), nullptr);
    // The first batch of the cache size at once, the rest as asked for.
    EXPECT_EQ(grid->recordSetModel()->rowCount(), 4);
    EXPECT_EQ(allRows(grid->recordSetModel()), 13);

    data->setCommandType(CommandText);
    data->setRecordSource(QStringLiteral("select 姓名 from 职工基本信息 where 性别 = '女'"));
    data->refresh();
    EXPECT_EQ(grid->recordSetModel()->columnCount(), 1);
    EXPECT_EQ(allRows(grid->recordSetModel()), 6);
    EXPECT_TRUE(modal.prompts().empty());
}

TEST_F(DataControlTest, MaximumOfRecordsCutsTheRecordSet)
{
    Form form(gridLayout(path, 5));
    form.runLoad();
    EXPECT_EQ(allRows(form.control<DataGrid>("DataGrid1")->recordSetModel()), 5);
}

// A screen reader reads each cell by its name: a cell that shows nothing (马超 has no income) is
// read as empty, where it would be passed over without a word; the others as they show.
TEST_F(DataControlTest, AnEmptyCellIsReadAsEmpty)
{
    Form form(gridLayout(path, 0));
    form.runLoad();
    auto *grid = form.control<DataGrid>("DataGrid1");
    ASSERT_EQ(allRows(grid->recordSetModel()), 13);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTableInterface *table = accessible->tableInterface();
    ASSERT_NE(table, nullptr);
    const auto cellName = [&](int row, int column) {
        QAccessibleInterface *cell = table->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    };
    EXPECT_EQ(cellName(12, 1), QStringLiteral("马超"));
    EXPECT_EQ(cellName(12, 5), QStringLiteral("空白"));
    EXPECT_EQ(cellName(11, 5), QStringLiteral("5200"));
    // What the grid shows stays as it was.
    EXPECT_EQ(grid->recordSetModel()->index(12, 5).data().toString(), QString());
}

// The arrow keys move between the cells; Tab and Ctrl+Tab go on to the next control, Shift+Tab and
// Ctrl+Shift+Tab back to the one before, however the keyboard reports Shift with Tab.
TEST_F(DataControlTest, TabLeavesTheGridForwardAndShiftTabBackward)
{
    Layout layout = gridLayout(path, 0);
    layout.controls.push_back({"txtBefore", kind<TextBox>, 0, 2100, 1500, 300, "", {.tabIndex = 0}});
    layout.controls.push_back({"txtAfter", kind<TextBox>, 1800, 2100, 1500, 300, "", {.tabIndex = 2}});
    for (ControlRow &row : layout.controls)
        if (row.name == QLatin1String("DataGrid1"))
            row.widget.tabIndex = 1;
    Form form(layout);
    form.runLoad();
    showAndWait(&form);
    auto *grid = form.control<DataGrid>("DataGrid1");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *to;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, "txtAfter"},
        {Qt::Key_Tab, Qt::ControlModifier, "txtAfter"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "txtBefore"},
        {Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier, "txtBefore"},
        {Qt::Key_Tab, Qt::ShiftModifier | Qt::ControlModifier, "txtBefore"},
    };
    for (const auto &step : steps) {
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        keyboardPress(step.key, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), form.control<QWidget>(step.to)) << step.key << " " << step.modifiers;
    }
}

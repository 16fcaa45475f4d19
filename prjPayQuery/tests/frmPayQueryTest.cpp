// The income query form, driven as a user drives it: the start-up view, the bands chosen from the
// combo box's list, typing into its edit field, and every way the database can fail.
#include "frmPayQuery.h"

#include "JetWriter.h"
#include "StaffTable.h"
#include "core/Settings.h"
#include "data/RecordSetModel.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace forms;
using forms::testing::ScriptedModal;

namespace {

const QString source = QStringLiteral("E:\\coursework\\第9章\\可执行文件\\职工信息.mdb");

// The sample table's rows as the grid shows them, every column; the last employee has no income
// recorded.
const QStringList kSampleRows = {
    QStringLiteral("1001|张伟|男|办公室|科员|999"),      QStringLiteral("1002|王芳|女|财务处|会计师|1000"),
    QStringLiteral("1003|李娜|女|人事处|科员|1500"),     QStringLiteral("1004|刘洋|男|教务处|讲师|1999"),
    QStringLiteral("1005|陈静|女|教务处|讲师|1999.5"),   QStringLiteral("1006|杨帆|男|计算机系|副教授|2000"),
    QStringLiteral("1007|赵磊|男|计算机系|讲师|2999"),   QStringLiteral("1008|黄敏|女|数学系|副教授|3000"),
    QStringLiteral("1009|周杰|男|数学系|教授|3500"),     QStringLiteral("1010|吴霞|女|物理系|教授|3999"),
    QStringLiteral("1011|徐强|男|物理系|教授|4000"),     QStringLiteral("1012|孙丽|女|图书馆|馆员|5200"),
    QStringLiteral("1013|马超|男|后勤处|技工|"),
};

// The sample rows of the employees numbered `from` to `to`.
QStringList sampleRows(int from, int to) { return kSampleRows.mid(from - 1001, to - from + 1); }

class PayQuery : public ::testing::Test {
protected:
    void start() { form = &forms::testing::startProgram<frmPayQuery>(); }

    // Drive E in a folder of the test's own, holding the database file the test writes.
    QString useOwnDatabase()
    {
        const QString folder = mDir.filePath(QStringLiteral("coursework/第9章/可执行文件"));
        QDir().mkpath(folder);
        runtimeSettings()->setValue(QStringLiteral("drives/E"), mDir.path());
        return folder + QStringLiteral("/职工信息.mdb");
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Chooses a band as a user does: opens the list and clicks the entry.
    void choose(int index)
    {
        QComboBox *box = form->Combo1->dropDown();
        box->showPopup();
        QAbstractItemView *view = box->view();
        ASSERT_TRUE(view->isVisible());
        forms::testing::click(view->viewport(), view->visualRect(view->model()->index(index, 0)).center());
    }

    RecordSetModel *model() const { return form->DataGrid1->recordSetModel(); }

    // Every row the grid holds, its cells' texts joined by "|", once it has fetched them all.
    QStringList gridRows() const
    {
        while (model()->canFetchMore({}))
            model()->fetchMore({});
        QStringList rows;
        for (int row = 0; row < model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model()->columnCount(); ++column)
                cells << model()->data(model()->index(row, column)).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QStringList headings() const
    {
        QStringList list;
        for (int column = 0; column < model()->columnCount(); ++column)
            list << model()->headerData(column, Qt::Horizontal).toString();
        return list;
    }

    ScriptedModal modal;
    frmPayQuery *form = nullptr;
    QTemporaryDir mDir;
};

TEST_F(PayQuery, LayoutAsDesigned)
{
    start();
    EXPECT_EQ(form->caption(), QStringLiteral("查询"));
    EXPECT_EQ(form->clientArea()->size(), QSize(296, 138));
    EXPECT_EQ(form->DataGrid1->geometry(), QRect(16, 16, 265, 81));
    EXPECT_EQ(form->Combo1->geometry(), QRect(136, 107, 97, 20));
    EXPECT_EQ(form->Label1->geometry(), QRect(56, 112, 73, 17));
    EXPECT_EQ(form->Label1->caption(), QStringLiteral("月收入范围"));
    EXPECT_EQ(form->Adodc1->widget(), nullptr);
    EXPECT_FALSE(form->Adodc1->isVisible());
    EXPECT_EQ(form->Adodc1->caption(), QString());
    EXPECT_EQ(form->Adodc1->settings().cacheSize, 50);
    EXPECT_EQ(form->Adodc1->settings().commandTimeout, 30);
    EXPECT_TRUE(form->DataGrid1->hasFocus());
    EXPECT_EQ(form->Combo1->text(), QString());
    EXPECT_EQ(form->Combo1->listIndex(), -1);
    QStringList items;
    for (int i = 0; i < form->Combo1->listCount(); ++i)
        items << form->Combo1->list(i);
    EXPECT_EQ(items, QStringList({QStringLiteral("1000-2000"), QStringLiteral("2000-3000"), QStringLiteral("3000-4000"), QStringLiteral("全部")}));
    EXPECT_TRUE(modal.prompts().empty());
}

// The start-up view and each band against the sample database, the edges included: each band
// holds its lower edge and not its upper one; below 1000, 4000 and above, and no income at all
// show only in the whole table.
TEST_F(PayQuery, StartUpViewAndEachBandShowTheirRows)
{
    start();
    EXPECT_EQ(headings(), QStringList({QStringLiteral("职工编号"), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("部门"),
                                       QStringLiteral("职称"), QStringLiteral("月收入")}));
    struct Case {
        int choice;   // -1: the start-up view
        QString query;
        QStringList rows;
    } cases[] = {
        {-1, QStringLiteral("职工基本信息"), sampleRows(1001, 1013)},
        {0, QStringLiteral("select * from 职工基本信息 where 月收入 >= 1000 And 月收入< 2000"), sampleRows(1002, 1005)},   // 1000 .. 1999.5
        {1, QStringLiteral("select * from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000"), sampleRows(1006, 1007)},   // 2000, 2999
        {2, QStringLiteral("select * from 职工基本信息 where 月收入 >= 3000 And 月收入< 4000"), sampleRows(1008, 1010)},   // 3000 .. 3999
        {3, QStringLiteral("select * from 职工基本信息 "), sampleRows(1001, 1013)},
        {0, QStringLiteral("select * from 职工基本信息 where 月收入 >= 1000 And 月收入< 2000"), sampleRows(1002, 1005)},
    };
    for (const Case &c : cases) {
        if (c.choice >= 0)
            choose(c.choice);
        EXPECT_EQ(form->Adodc1->recordSource(), c.query) << c.choice;
        EXPECT_EQ(form->Adodc1->commandType(), c.choice < 0 ? 2 : 1) << c.choice;
        EXPECT_EQ(gridRows(), c.rows) << c.choice;
        EXPECT_EQ(form->Combo1->listIndex(), c.choice);
    }
    EXPECT_TRUE(modal.prompts().empty());
}

TEST_F(PayQuery, TypingIntoTheEditFieldChangesNothing)
{
    start();
    QLineEdit *edit = form->Combo1->dropDown()->lineEdit();
    edit->setFocus();
    forms::testing::type(edit, QStringLiteral("2000-3000"));
    forms::testing::pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("2000-3000"));
    EXPECT_EQ(form->Adodc1->recordSource(), QStringLiteral("职工基本信息"));
    EXPECT_EQ(gridRows(), sampleRows(1001, 1013));
    EXPECT_EQ(form->Combo1->listCount(), 4);
    EXPECT_TRUE(modal.prompts().empty());
}

TEST_F(PayQuery, BandWithNoRowsShowsAnEmptyGrid)
{
    jet::Table staff = staffTable();
    std::erase_if(staff.rows, [](const std::vector<jet::Value> &row) {
        const auto *income = std::get_if<double>(&row[5]);
        return income && *income >= 3000 && *income < 4000;
    });
    const QString path = useOwnDatabase();
    writeFile(path, jet::writeDatabase({staff}));
    start();
    EXPECT_EQ(gridRows().size(), 10);
    choose(2);
    EXPECT_EQ(gridRows(), QStringList());
    EXPECT_EQ(headings().size(), 6);
    EXPECT_TRUE(modal.prompts().empty());
}

// The grid reads a large table's rows as they come into view, not all at once.
TEST_F(PayQuery, LargeTableShowsItsFirstRowsWithoutReadingAll)
{
    const QString path = useOwnDatabase();
    writeFile(path, jet::writeDatabase({generatedStaffTable(5000)}));
    start();
    EXPECT_EQ(model()->rowCount(), 50);
    EXPECT_TRUE(model()->canFetchMore({}));
    QScrollBar *bar = form->DataGrid1->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_GT(model()->rowCount(), 50);
    EXPECT_EQ(gridRows().size(), 5000);
}

// Each failure: one message box that says what could not be opened, an empty grid, and the
// program goes on; the next choice tries again.
TEST_F(PayQuery, EachFailureIsOneMessageAndAnEmptyGrid)
{
    const QByteArray good = jet::writeDatabase({staffTable()});
    jet::Table noIncome = staffTable();
    noIncome.columns[5].name = QStringLiteral("工资");
    jet::Table otherTable = staffTable();
    otherTable.name = QStringLiteral("学生基本信息");
    QByteArray corrupted = good;
    // The staff table's definition page turned to noise.
    corrupted.replace(4 * 2048, 2048, QByteArray(2048, '\xa5'));

    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
        bool startUpFails;      // the table itself cannot be opened
        QString says;
    } cases[] = {
        {"missing", [](const QString &) {}, true, QStringLiteral("找不到文件")},
        {"not a Jet file", [](const QString &p) { writeFile(p, QByteArray("月收入\n").repeated(1000)); }, true, QStringLiteral("不可识别")},
        {"cut short", [&](const QString &p) { writeFile(p, good.left(good.size() - 2048)); }, true, QStringLiteral("损坏")},
        {"corrupted", [&](const QString &p) { writeFile(p, corrupted); }, true, QStringLiteral("损坏")},
        {"missing table", [&](const QString &p) { writeFile(p, jet::writeDatabase({otherTable})); }, true,
         QStringLiteral("找不到表“职工基本信息”")},
        {"missing column", [&](const QString &p) { writeFile(p, jet::writeDatabase({noIncome})); }, false,
         QStringLiteral("找不到列“月收入”")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = useOwnDatabase();
        QFile::remove(path);
        c.make(path);
        start();
        if (c.startUpFails) {
            ASSERT_EQ(modal.prompts().size(), 1u);
            EXPECT_EQ(gridRows(), QStringList());
            EXPECT_EQ(model()->columnCount(), 0);
        } else {
            EXPECT_TRUE(modal.prompts().empty());
            EXPECT_EQ(gridRows().size(), 13);
        }
        choose(0);
        ASSERT_EQ(modal.prompts().size(), c.startUpFails ? 2u : 1u);
        const auto &prompt = modal.prompts().back();
        EXPECT_EQ(prompt.style, MsgBoxStyle::Critical);
        EXPECT_TRUE(prompt.prompt.contains(source)) << prompt.prompt.toStdString();
        EXPECT_TRUE(prompt.prompt.contains(c.says)) << prompt.prompt.toStdString();
        EXPECT_EQ(gridRows(), QStringList());
        EXPECT_TRUE(form->isVisible());
        // Once the file is sound again, the next choice shows its rows.
        writeFile(path, good);
        choose(1);
        EXPECT_EQ(gridRows(), sampleRows(1006, 1007));
        EXPECT_EQ(modal.prompts().size(), c.startUpFails ? 2u : 1u);
        form->unload();
        forms::Application::resetForTesting();
        modal.clear();
    }
}

TEST_F(PayQuery, LockedFileIsReportedUntilItIsLetGo)
{
    const QString path = useOwnDatabase();
    writeFile(path, jet::writeDatabase({staffTable()}));
    const int holder = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    start();
    ASSERT_EQ(modal.prompts().size(), 1u);
    EXPECT_TRUE(modal.prompts().front().prompt.contains(QStringLiteral("独占"))) << modal.prompts().front().prompt.toStdString();
    EXPECT_EQ(gridRows(), QStringList());
    ::close(holder);
    choose(3);
    EXPECT_EQ(gridRows(), sampleRows(1001, 1013));
    EXPECT_EQ(modal.prompts().size(), 1u);
}

} // namespace

namespace {

// From the empty edit field at start, the first Down chooses the first band.
TEST_F(PayQuery, TheFirstArrowFromTheEmptyBoxChoosesTheFirstBand)
{
    start();
    forms::testing::keyboardPress(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Combo1->dropDown());
    forms::testing::keyboardPress(Qt::Key_Down);
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("1000-2000"));
    EXPECT_EQ(form->Adodc1->recordSource(), bandQuery(0));
    EXPECT_EQ(gridRows(), sampleRows(1002, 1005));
}

// Tab and Shift+Tab (with Ctrl too) leave the grid for the combo box and come back; the
// arrow keys move between the grid's cells.
TEST_F(PayQuery, TabLeavesTheGridAndTheArrowsMoveInIt)
{
    start();
    ASSERT_TRUE(form->DataGrid1->hasFocus());
    forms::testing::keyboardPress(Qt::Key_Down);
    forms::testing::keyboardPress(Qt::Key_Right);
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 1);
    EXPECT_EQ(form->DataGrid1->currentIndex().column(), 1);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool inGrid;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, false},           {Qt::Key_Backtab, Qt::ShiftModifier, true},
        {Qt::Key_Tab, Qt::ControlModifier, false},      {Qt::Key_Backtab, Qt::ShiftModifier, true},
        {Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier, false},
    };
    for (const auto &step : steps) {
        forms::testing::keyboardPress(step.key, step.modifiers);
        EXPECT_EQ(form->DataGrid1->hasFocus(), step.inGrid) << step.key << " " << step.modifiers;
        if (!step.inGrid) {
            EXPECT_EQ(QApplication::focusWidget(), form->Combo1->dropDown());
        }
    }
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 1);
}

// Typed text, Enter and Tab in the combo box's edit field choose nothing and complete nothing: the grid
// stays as it was. The arrow keys on the closed box choose the next or previous band.
TEST_F(PayQuery, TypingInTheComboBoxQueriesNothingTheArrowKeysDo)
{
    start();
    forms::testing::keyboardPress(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Combo1->dropDown());
    // From the empty box, the first band.
    forms::testing::keyboardPress(Qt::Key_Down);
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("1000-2000"));
    const QString everyone = bandQuery(0);
    EXPECT_EQ(form->Adodc1->recordSource(), everyone);
    form->Combo1->dropDown()->lineEdit()->clear();
    forms::testing::keyboardType(QStringLiteral("3000-4000"));
    forms::testing::keyboardPress(Qt::Key_Return);
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("3000-4000"));
    EXPECT_EQ(form->Adodc1->recordSource(), everyone);
    forms::testing::keyboardPress(Qt::Key_Tab);
    EXPECT_EQ(form->Adodc1->recordSource(), everyone) << "Tab out of the field";
    forms::testing::keyboardPress(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), form->Combo1->dropDown());
    form->Combo1->dropDown()->lineEdit()->clear();
    // What is typed stays as typed: "1" and "2" complete to no band.
    forms::testing::keyboardType(QStringLiteral("1"));
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("1"));
    form->Combo1->dropDown()->lineEdit()->clear();
    forms::testing::keyboardType(QStringLiteral("2"));
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("2"));
    forms::testing::keyboardType(QStringLiteral("000-3000"));
    forms::testing::keyboardPress(Qt::Key_Return);
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("2000-3000"));
    EXPECT_EQ(form->Adodc1->recordSource(), everyone) << "Enter after a band typed whole";
    EXPECT_EQ(gridRows(), sampleRows(1002, 1005));

    // The arrow keys choose: down to the next band, up to the previous.
    forms::testing::keyboardPress(Qt::Key_Down);
    EXPECT_EQ(form->Combo1->text(), QStringLiteral("3000-4000"));
    EXPECT_EQ(form->Adodc1->recordSource(), bandQuery(2));
    EXPECT_EQ(gridRows(), sampleRows(1008, 1010));
    forms::testing::keyboardPress(Qt::Key_Up);
    EXPECT_EQ(form->Adodc1->recordSource(), bandQuery(1));
    EXPECT_EQ(gridRows(), sampleRows(1006, 1007));
    // Choosing in the list, opened from the keyboard.
    forms::testing::keyboardPress(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(form->Combo1->dropDown()->view()->isVisible());
    forms::testing::keyboardPress(Qt::Key_Down);
    forms::testing::keyboardPress(Qt::Key_Down);
    forms::testing::keyboardPress(Qt::Key_Return);
    EXPECT_EQ(form->Adodc1->recordSource(), bandQuery(3));
    EXPECT_TRUE(modal.prompts().empty());
}

} // namespace

namespace {

// A listener hears what the combo box is for, whatever band it shows: the label's words are its
// name and the label is what labels it; the band chosen is its value.
TEST_F(PayQuery, TheComboBoxIsCalledByItsLabelWhateverBandItShows)
{
    start();
    QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(form->Combo1->accessibleWidget());
    ASSERT_NE(combo, nullptr);
    for (int band : {0, 3}) {
        choose(band);
        EXPECT_EQ(combo->text(QAccessible::Name), QStringLiteral("月收入范围")) << band;
        EXPECT_EQ(combo->text(QAccessible::Value), form->Combo1->list(band)) << band;
    }
    const auto labels = combo->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.constFirst().first, QAccessible::queryAccessibleInterface(form->Label1));
}

} // namespace

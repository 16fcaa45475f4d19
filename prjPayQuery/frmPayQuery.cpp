/*
 * Shows the staff table in a grid and narrows it to the income band picked in a combo box. The
 * data control opens on the whole table and feeds the grid bound to it. Form_Load fills the list;
 * after that, each Click makes Combo1_Click swap the query and refresh.
 */
#include "frmPayQuery.h"

#include "data/Provider.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"frmPayQuery", formRow, 60, 345, 4440, 2070, "查询", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"Adodc1", kind<DataControl>, 960, 960, 2175, 375, "",
         {.visible = false,
          .data = {.connectionString = "Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;"
                                       "Data Source=E:\\coursework\\第9章\\可执行文件\\职工信息.mdb",
                   .commandType = CommandTable,
                   .recordSource = "职工基本信息",
                   .cursorLocation = 3,
                   .cursorType = 3,
                   .lockType = 3,
                   .mode = 0,
                   .isolationLevel = -1,
                   .connectionTimeout = 15,
                   .commandTimeout = 30,
                   .cacheSize = 50,
                   .maxRecords = 0,
                   .bofAction = 0,
                   .eofAction = 0}}},
        // Bound to Adodc1 without a data field, the combo box shows nothing of it: its list comes
        // from the code alone, so its row leaves the binding out.
        {"Combo1", kind<ComboBox>, 2040, 1600, 1455, 300, "", {.tabIndex = 1}, {.style = ComboStyle::DropDown}},
        {"DataGrid1", kind<DataGrid>, 240, 240, 3975, 1215, "", {.tabIndex = 0}, {.dataSource = "Adodc1"}},
        {"Label1", kind<Label>, 840, 1680, 1095, 255, "月收入范围", {.tabIndex = 2}},
    },
};

} // namespace

const Layout &frmPayQuery::layout() { return kLayout; }

QString bandQuery(short listIndex)
{
    switch (listIndex) {
    // Bands include their lower edge and exclude the upper: 1999.5 matches here, 2000 only in the
    // next case.
    case 0:
        return QStringLiteral("select * from 职工基本信息 where 月收入 >= 1000 And 月收入< 2000");
    case 1:
        return QStringLiteral("select * from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000");
    case 2:
        return QStringLiteral("select * from 职工基本信息 where 月收入 >= 3000 And 月收入< 4000");
    // With no condition, this also returns incomes below 1000, from 4000 up, or empty, which no
    // band matches.
    case 3:
        return QStringLiteral("select * from 职工基本信息 ");
    default:
        return {};
    }
}

// Controls are looked up by name, so these strings must match the names in kLayout.
frmPayQuery::frmPayQuery()
    : Form(layout()),
      Adodc1(control<DataControl>("Adodc1")),
      Combo1(control<ComboBox>("Combo1")),
      DataGrid1(control<DataGrid>("DataGrid1")),
      Label1(control<Label>("Label1"))
{
    on(this, &Form::Load, &frmPayQuery::Form_Load);
    on(Combo1, &ComboBox::Click, &frmPayQuery::Combo1_Click);
}

void frmPayQuery::Form_Load()
{
    // Position is the only link to bandQuery: "3000-4000" is third, so index 2 selects its query.
    // Reordering or adding entries means changing those cases and the range check in Combo1_Click.
    Combo1->addItem("1000-2000");
    Combo1->addItem("2000-3000");
    Combo1->addItem("3000-4000");
    Combo1->addItem("全部");
}

void frmPayQuery::Combo1_Click()
{
    // The layout starts with a table name as record source; bandQuery returns SQL text, so the
    // type must change before the refresh.
    Adodc1->setCommandType(CommandText);
    const short i = short(Combo1->listIndex());
    if (i >= 0 && i <= 3)
        Adodc1->setRecordSource(bandQuery(i));
    Adodc1->refresh();
}

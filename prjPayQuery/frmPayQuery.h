#pragma once

#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "forms/kinds/ComboBox.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"

// Shows the rows of the staff table in a data grid, narrowed to a band of monthly income chosen in
// the combo box.
class frmPayQuery : public forms::Form {
    Q_OBJECT
public:
    frmPayQuery();
    static const forms::Layout &layout();

    forms::DataControl *const Adodc1;
    forms::ComboBox *const Combo1;
    forms::DataGrid *const DataGrid1;
    forms::Label *const Label1;

private:
    void Form_Load();
    void Combo1_Click();
};

// The query text of a band's list index, as Combo1_Click gives it to the data control; empty for
// an index outside the list.
QString bandQuery(short listIndex);

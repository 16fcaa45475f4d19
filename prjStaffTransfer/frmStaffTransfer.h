/*
 * Declares the form whose handlers share in-memory tables and one row index: a lookup sets the
 * index, and a confirmed transfer uses it to rewrite that employee's department.
 */
#pragma once

#include "StaffRoster.h"

#include "forms/kinds/ComboBox.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TextBox.h"

// Looks an employee up by name and moves the employee to another department after a confirmation.
class frmStaffTransfer : public forms::Form {
    Q_OBJECT
public:
    frmStaffTransfer();
    static const forms::Layout &layout();

    forms::CommandButton *const cmdExit;
    forms::TextBox *const txtName;
    forms::ComboBox *const cboDept;
    forms::CommandButton *const cmdMove;
    forms::Label *const lblDeptMsg;
    forms::Label *const lblNameMsg;
    forms::Label *const Label4;
    forms::Label *const lblDept;

private:
    void Form_Load();
    void txtName_Change();
    void txtName_KeyPress(short &keyAscii);
    void cboDept_Click();
    void cmdMove_Click();
    void cmdExit_Click();

    std::array<QString, kDeptCount> mDeptNames;
    std::array<QString, kStaffCount> mStaffNames;
    // Transfers change this copy only; kRoster is constant.
    std::array<QString, kStaffCount> mStaffDepts;
    // Row of the last name found; a failed lookup or an edit leaves it unchanged.
    short mStaffIndex = 0;
};

/*
 * A click on the form asks for a text, clears the form, then prints an empty line and six rows,
 * each starting two columns further right.
 */
#include "frmCharFigure.h"

#include "RepeatText.h"

#include "dialogs/Modal.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"frmCharFigure", formRow, 60, 345, 3450, 1530, "显示图形", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {},
};

} // namespace

const Layout &frmCharFigure::layout() { return kLayout; }

frmCharFigure::frmCharFigure() : Form(layout()) { on(this, &Form::Click, &frmCharFigure::Form_Click); }

void frmCharFigure::Form_Click()
{
    const QString t = inputBox("显示图形", "请输入一个字符");
    cls();
    print({});
    // Rows 1 to 5 join 9 + 1, 7 + 3, ... 1 + 9 copies, 10 in each; in row 6 the first count is -1,
    // which adds nothing, and the second is 11.
    for (short i = 1; i <= 6; ++i)
        print({Tab(2 * i + 8), RepeatText(short(11 - 2 * i), t), RepeatText(short(2 * i - 1), t)});
}

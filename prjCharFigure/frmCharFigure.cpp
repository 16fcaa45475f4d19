#include "frmCharFigure.h"

#include "RepeatText.h"

#include "dialogs/Modal.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"frmCharFigure", formRow, 60, 345, 3450, 1530, "显示图形", {.startUpPosition = 3}},
    {},
};

} // namespace

frmCharFigure::frmCharFigure() : Form(kLayout) { on(this, &Form::Click, &frmCharFigure::Form_Click); }

void frmCharFigure::Form_Click()
{
    const QString t = inputBox("显示图形", "请输入一个字符");
    clientArea()->cls();
    clientArea()->print({});
    for (short i = 1; i <= 6; ++i)
        clientArea()->print({Tab(2 * i + 8), RepeatText(short(11 - 2 * i), t), RepeatText(short(2 * i - 1), t)});
}

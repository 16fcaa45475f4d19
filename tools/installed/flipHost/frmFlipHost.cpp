/*
 * Builds a small form from a layout table and puts two instances of one control on it. The Load
 * handler places the first, and a timer places the second. Both go through place(), which shows a
 * failure as a code on the label and on standard error and leaves the form open.
 */
#include "frmFlipHost.h"

#include "com/Hosting.h"

#include <cstdio>

using namespace forms;

namespace {

const QString kProgId = QStringLiteral("FlipPicture.UserControl1");

const Layout kLayout{
    {"frmFlipHost", formRow, 0, 0, 2700, 1620, FLIP_HOST_CAPTION, {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"lblStatus", kind<Label>, 240, 1080, 2220, 300, ""},
        {"tmrSecond", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 500}},
    },
};

} // namespace

const Layout &frmFlipHost::layout() { return kLayout; }

frmFlipHost::frmFlipHost()
    : Form(layout())
    , lblStatus(control<Label>("lblStatus"))
    , tmrSecond(control<TimerControl>("tmrSecond"))
{
    on(this, &Form::Load, &frmFlipHost::Form_Load);
    on(tmrSecond, &TimerControl::Timer, &frmFlipHost::tmrSecond_Timer);
}

void frmFlipHost::Form_Load() { place(240, 240); }

void frmFlipHost::tmrSecond_Timer()
{
    // Switched off first, so the 500 ms timer fires once and only one second control is placed.
    tmrSecond->setEnabled(false);
    place(1350, 240);
}

void frmFlipHost::place(int left, int top)
{
    const com::HRESULT result = com::placeControl(this, kProgId, left, top);
    if (com::succeeded(result))
        return;
    // The cast to quint32 keeps a negative HRESULT at eight digits: E_FAIL gives 0x80004005.
    const QString code = QStringLiteral("0x") + QStringLiteral("%1").arg(quint32(result), 8, 16, QLatin1Char('0')).toUpper();
    lblStatus->setCaption(QStringLiteral("无法放置控件：%1").arg(code));
    std::fprintf(stderr, "flipHost: %s cannot be placed: %s\n", qPrintable(kProgId), qPrintable(code));
}

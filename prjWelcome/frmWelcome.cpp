/*
 * Builds a form from a constant table of controls and lets two buttons switch its label between
 * shown and hidden. The base class gets the table first, because the members then look up their
 * controls by name.
 */
#include "frmWelcome.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"frmWelcome", formRow, 60, 345, 2535, 2040, "显示文字", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"cmdHide", kind<CommandButton>, 1440, 1080, 735, 615, "",
         {.tabIndex = 2, .toolTipText = "隐藏"}, {.style = ButtonStyle::Graphical, .picture = ":/prjWelcome/headCross.ico"}},
        {"cmdShow", kind<CommandButton>, 360, 1080, 735, 615, "",
         {.tabIndex = 1, .toolTipText = "显示"}, {.style = ButtonStyle::Graphical, .picture = ":/prjWelcome/headQuestion.ico"}},
        {"lblWord", kind<Label>, 240, 240, 2055, 495, "",
         {.font = song(21.75), .tabIndex = 0, .backColor = SystemColor::InactiveBorder, .foreColor = rgb(0, 0, 255)},
         {.alignment = Alignment::Center, .borderStyle = BorderStyle::FixedSingle}},
    },
};

} // namespace

const Layout &frmWelcome::layout() { return kLayout; }

frmWelcome::frmWelcome()
    : Form(layout()),
      cmdHide(control<CommandButton>("cmdHide")),
      cmdShow(control<CommandButton>("cmdShow")),
      lblWord(control<Label>("lblWord"))
{
    on(cmdShow, &CommandButton::Click, &frmWelcome::cmdShow_Click);
    on(cmdHide, &CommandButton::Click, &frmWelcome::cmdHide_Click);
}

void frmWelcome::cmdShow_Click()
{
    lblWord->setCaption("欢迎光临");
    // Matters only after a hide: at the start the label is already visible, with an empty caption.
    lblWord->setVisible(true);
    cmdHide->setEnabled(true);
}

void frmWelcome::cmdHide_Click()
{
    // The caption is left alone, so a hidden label keeps its text.
    lblWord->setVisible(false);
    // Stays off until the next show, which enables it again.
    cmdHide->setEnabled(false);
}

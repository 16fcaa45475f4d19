/*
 * Reads the two option groups only when cmdOk is clicked, then shows either a flag picture or the
 * name of a capital. Image1 and Label1 overlap in the layout and both start hidden, so each branch
 * shows one and hides the other. Only optFlag and optCn are tested: with nothing chosen, a click
 * shows the capital of the United States.
 */
#include "frmCountryFacts.h"

#include "dialogs/Modal.h"
#include "files/Picture.h"

using namespace forms;

namespace {

// The container entries split the option buttons into two independent groups, and their positions
// count from their frame: both groups use 240, 360 and 240, 720.
const Layout kLayout{
    {"frmCountryFacts", formRow, 60, 345, 3300, 2565, "显示", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"cmdOk", kind<CommandButton>, 1920, 1800, 855, 495, "确定", {.tabIndex = 6}},
        {"Frame2", kind<Frame>, 1800, 240, 1215, 1335, "基本信息", {.tabIndex = 1}},
        {"OptCapital", kind<OptionButton>, 240, 720, 735, 375, "首都", {.tabIndex = 5, .container = "Frame2"}},
        {"optFlag", kind<OptionButton>, 240, 360, 735, 375, "国旗", {.tabIndex = 4, .container = "Frame2"}},
        {"Frame1", kind<Frame>, 240, 240, 1215, 1335, "国家", {.tabIndex = 0}},
        {"optUSA", kind<OptionButton>, 240, 720, 855, 375, "美国", {.tabIndex = 3, .container = "Frame1"}},
        {"optCn", kind<OptionButton>, 240, 360, 735, 375, "中国", {.tabIndex = 2, .container = "Frame1"}},
        {"Label1", kind<Label>, 240, 1920, 1215, 255, "Label1", {.tabIndex = 7, .visible = false}, {.alignment = Alignment::Center}},
        {"Image1", kind<Image>, 240, 1680, 1215, 615, "", {.visible = false}, {.stretch = true}},
    },
};

// A flag picture that cannot be loaded is named to the user; what the form shows stays as it was.
void reportFlagNotLoaded(const RuntimeError &error)
{
    msgBox(QStringLiteral("无法显示国旗。\n%1").arg(error.message()), MsgBoxStyle::Exclamation);
}

} // namespace

const Layout &frmCountryFacts::layout() { return kLayout; }

// The base class is constructed first, from the layout, so the lookups by name find their
// controls. Each name and type here must agree with an entry of kLayout.
frmCountryFacts::frmCountryFacts()
    : Form(layout()),
      cmdOk(control<CommandButton>("cmdOk")),
      Frame2(control<Frame>("Frame2")),
      OptCapital(control<OptionButton>("OptCapital")),
      optFlag(control<OptionButton>("optFlag")),
      Frame1(control<Frame>("Frame1")),
      optUSA(control<OptionButton>("optUSA")),
      optCn(control<OptionButton>("optCn")),
      Label1(control<Label>("Label1")),
      Image1(control<Image>("Image1"))
{
    on(cmdOk, &CommandButton::Click, &frmCountryFacts::cmdOk_Click);
}

void frmCountryFacts::cmdOk_Click()
{
    if (optFlag->value()) {
        onErrorGoTo(
            [&] {
                // Loading comes before both visibility changes: when it throws, they are skipped,
                // and a capital or an earlier flag stays on show.
                Image1->setPicture(loadPicture(optCn->value() ? kChinaFlagPath : kUsaFlagPath));
                Image1->setVisible(true);
                Label1->setVisible(false);
            },
            reportFlagNotLoaded);
    } else {
        Label1->setCaption(optCn->value() ? "首都是北京" : "首都是华盛顿");
        Image1->setVisible(false);
        Label1->setVisible(true);
    }
}

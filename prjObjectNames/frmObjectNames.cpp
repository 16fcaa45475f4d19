/*
 * Shows the kind of each control in the control itself when it is clicked. The form starts with
 * three blank, enabled controls; each click handler names and disables its own control, then
 * clears and enables the other two. So after the first click exactly one control carries its name.
 * Double-clicking the form ends the program.
 */
#include "frmObjectNames.h"

#include "forms/basics/MousePointer.h"

using namespace forms;

namespace {

// The pointing hand shown over all three controls; its hot spot is the finger tip.
const QString kHand = QStringLiteral(":/prjObjectNames/hand.cur");

// Holds copies of kHand, which must stay defined above it: objects in one source file are
// initialised in order of definition.
const Layout kLayout{
    {"frmObjectNames", formRow, 60, 345, 2445, 2655, "显示对象名称", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"txtEx", kind<TextBox>, 600, 240, 1215, 495, "",
         {.tabIndex = 2, .backColor = rgb(255, 255, 255), .toolTipText = "文本框",
          .mousePointer = MousePointer::Custom, .mouseIcon = kHand},
         {.alignment = Alignment::Center}},
        {"cmdEx", kind<CommandButton>, 600, 1920, 1215, 495, "",
         {.tabIndex = 0, .backColor = rgb(192, 192, 192), .toolTipText = "命令按钮",
          .mousePointer = MousePointer::Custom, .mouseIcon = kHand}},
        {"lblEx", kind<Label>, 600, 1080, 1215, 495, "",
         {.tabIndex = 1, .backColor = rgb(255, 255, 255), .toolTipText = "标签框",
          .mousePointer = MousePointer::Custom, .mouseIcon = kHand},
         {.alignment = Alignment::Center, .borderStyle = BorderStyle::FixedSingle}},
    },
};

} // namespace

const Layout &frmObjectNames::layout() { return kLayout; }

// The names passed to control() must match those in kLayout, since the controls are looked up by
// them.
frmObjectNames::frmObjectNames()
    : Form(layout()),
      txtEx(control<TextBox>("txtEx")),
      cmdEx(control<CommandButton>("cmdEx")),
      lblEx(control<Label>("lblEx"))
{
    on(this, &Form::DblClick, &frmObjectNames::Form_DblClick);
    on(txtEx, &TextBox::Click, &frmObjectNames::txtEx_Click);
    on(lblEx, &Label::Click, &frmObjectNames::lblEx_Click);
    on(cmdEx, &CommandButton::Click, &frmObjectNames::cmdEx_Click);
}

void frmObjectNames::Form_DblClick() { Program::end(); }

void frmObjectNames::txtEx_Click()
{
    // While disabled, the box takes no further clicks; it becomes available again when one of the
    // other two is clicked.
    txtEx->setEnabled(false);
    lblEx->setEnabled(true);
    cmdEx->setEnabled(true);
    txtEx->setText("文本框");
    lblEx->setCaption("");
    cmdEx->setCaption("");
}

void frmObjectNames::lblEx_Click()
{
    lblEx->setEnabled(false);
    txtEx->setEnabled(true);
    cmdEx->setEnabled(true);
    txtEx->setText("");
    lblEx->setCaption("标签");
    cmdEx->setCaption("");
}

void frmObjectNames::cmdEx_Click()
{
    cmdEx->setEnabled(false);
    txtEx->setEnabled(true);
    lblEx->setEnabled(true);
    txtEx->setText("");
    lblEx->setCaption("");
    cmdEx->setCaption("命令按钮");
}

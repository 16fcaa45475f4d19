/*
 * Runs the addition quiz on a form built from a layout table. Form_Load draws two numbers into the
 * captions of Label1 and Label2, and those captions are the only record of the current question:
 * Command1_Click reads them back to work out the sum and judges txtAnswer against it.
 * cmdNext_Click draws again through Form_Load. The exit button and the unloading of the form both
 * end the whole program.
 */
#include "frmLoginQuiz_2.h"

#include "Quiz.h"

#include "dialogs/Modal.h"
#include "text/Conversions.h"
#include "text/Random.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"frmLoginQuiz_2", formRow, 60, 345, 4260, 2340, "计算", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"cmdNext", kind<CommandButton>, 1560, 1560, 1095, 495, "下一题", {.font = song(14.25), .tabIndex = 8}},
        {"Command2", kind<CommandButton>, 2760, 1560, 1095, 495, "退出", {.font = song(14.25), .tabIndex = 7}},
        {"Command1", kind<CommandButton>, 360, 1560, 1095, 495, "验证", {.font = song(14.25), .tabIndex = 6}},
        {"txtAnswer", kind<TextBox>, 2880, 720, 1095, 615, "", {.font = song(15), .tabIndex = 5}},
        {"Label5", kind<Label>, 2640, 840, 495, 375, "=", {.font = song(12), .tabIndex = 4}},
        {"Label4", kind<Label>, 360, 240, 2655, 495, "随机产生两个3位数", {.font = song(14.25), .tabIndex = 3}},
        {"Label3", kind<Label>, 1320, 840, 255, 255, "+", {.font = song(15), .tabIndex = 2}},
        {"Label2", kind<Label>, 1560, 720, 975, 615, "", {.font = song(15), .tabIndex = 1}, {.borderStyle = BorderStyle::FixedSingle}},
        {"Label1", kind<Label>, 240, 720, 975, 615, "", {.font = song(15), .tabIndex = 0}, {.borderStyle = BorderStyle::FixedSingle}},
    },
};

} // namespace

const Layout &frmLoginQuiz_2::layout() { return kLayout; }

frmLoginQuiz_2::frmLoginQuiz_2()
    : Form(layout()),
      cmdNext(control<CommandButton>("cmdNext")),
      Command2(control<CommandButton>("Command2")),
      Command1(control<CommandButton>("Command1")),
      txtAnswer(control<TextBox>("txtAnswer")),
      Label5(control<Label>("Label5")),
      Label4(control<Label>("Label4")),
      Label3(control<Label>("Label3")),
      Label2(control<Label>("Label2")),
      Label1(control<Label>("Label1"))
{
    on(this, &Form::Load, &frmLoginQuiz_2::Form_Load);
    on(this, &Form::Unload, &frmLoginQuiz_2::Form_Unload);
    on(Command1, &CommandButton::Click, &frmLoginQuiz_2::Command1_Click);
    on(cmdNext, &CommandButton::Click, &frmLoginQuiz_2::cmdNext_Click);
    on(Command2, &CommandButton::Click, &frmLoginQuiz_2::Command2_Click);
}

void frmLoginQuiz_2::Form_Load()
{
    // Seeding comes before the two draws, which take successive values; r = 0.5, for instance,
    // gives Int(450) + 100 = 550.
    randomize();
    const short a = quizNumber(rnd());
    const short b = quizNumber(rnd());
    Label1->setCaption(numberText(a));
    Label2->setCaption(numberText(b));
}

// Closing the quiz ends the program: the password form behind it is hidden for good.
void frmLoginQuiz_2::Form_Unload() { Program::end(); }

void frmLoginQuiz_2::Command1_Click()
{
    // val turns the captions into numbers before the addition: "456" and "123" give 579, where
    // adding the texts would join them to "456123". The sum lies between 200 and 1998.
    const int sum = toInt32(val(Label2->caption()) + val(Label1->caption()));
    // A right answer leaves the question and the answer standing until cmdNext is clicked. A wrong
    // or empty one is cleared for another try at the same sum, without a limit.
    if (isRightAnswer(txtAnswer->text(), sum)) {
        msgBox("恭喜答对了！", MsgBoxStyle::OkOnly, "验证");
    } else {
        msgBox("对不起，答错了！", MsgBoxStyle::OkOnly, "验证");
        txtAnswer->setText("");
        txtAnswer->setFocusOrFail();
    }
}

void frmLoginQuiz_2::cmdNext_Click()
{
    // Called as a plain method: the form stays open and only the two captions change.
    Form_Load();
    txtAnswer->setText("");
    txtAnswer->setFocusOrFail();
}

void frmLoginQuiz_2::Command2_Click() { Program::end(); }

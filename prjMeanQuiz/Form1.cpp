/*
 * Draws three numbers into text boxes, averages whatever the boxes hold when the user asks, and
 * prints the result over a picture on Form2. Loading and the next-question button share one
 * routine for the draw. A check shows Form2, redraws it and starts Timer1, whose tick hides it
 * again. Form2 and the timer are thus the state that outlives a single click, and a check must
 * leave both fresh.
 */
#include "Form1.h"

#include "Form2.h"
#include "MeanQuiz.h"

#include "dialogs/Modal.h"
#include "files/Picture.h"
#include "text/Conversions.h"
#include "text/Random.h"

using namespace forms;

namespace {

// Positions and sizes are in units of 15 to a pixel: 4680 by 3195 gives a form of 312 by 213
// pixels. The tab order follows tabIndex, not the place on the form, so Text3 comes after Text2
// although it stands to its left.
const Layout kLayout{
    {"Form1", formRow, 60, 345, 4680, 3195, "计算", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"Timer1", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 0}},
        {"Text4", kind<TextBox>, 1800, 1440, 1575, 495, "", {.font = song(12), .tabIndex = 8}},
        {"Command3", kind<CommandButton>, 3360, 2400, 1095, 495, "退出", {.font = song(12), .tabIndex = 6}},
        {"Command2", kind<CommandButton>, 1800, 2400, 1095, 495, "下一题", {.font = song(12), .tabIndex = 5}},
        {"Command1", kind<CommandButton>, 240, 2400, 1095, 495, "验证", {.font = song(12), .tabIndex = 4}},
        {"Text3", kind<TextBox>, 1800, 600, 1215, 495, "", {.font = song(12), .tabIndex = 2}},
        {"Text2", kind<TextBox>, 3240, 600, 1215, 495, "", {.font = song(12), .tabIndex = 1}},
        {"Text1", kind<TextBox>, 360, 600, 1215, 495, "", {.font = song(12), .tabIndex = 0}},
        {"Label2", kind<Label>, 360, 1560, 1455, 255, "计算平均值：", {.font = song(12), .tabIndex = 7}},
        {"Label1", kind<Label>, 360, 240, 2655, 495, "随机产生的三个数：", {.font = song(14.25), .tabIndex = 3}},
    },
};

const QString kCloudPicture = QStringLiteral("e:\\coursework\\第2章\\可执行文件\\Clouds.jpg");

} // namespace

const Layout &Form1::layout() { return kLayout; }

// The base class gets the layout first, then the controls are looked up by name. The strings here
// must match those in kLayout.
Form1::Form1()
    : Form(layout()),
      Timer1(control<TimerControl>("Timer1")),
      Text4(control<TextBox>("Text4")),
      Command3(control<CommandButton>("Command3")),
      Command2(control<CommandButton>("Command2")),
      Command1(control<CommandButton>("Command1")),
      Text3(control<TextBox>("Text3")),
      Text2(control<TextBox>("Text2")),
      Text1(control<TextBox>("Text1")),
      Label2(control<Label>("Label2")),
      Label1(control<Label>("Label1"))
{
    on(this, &Form::Load, &Form1::Form_Load);
    on(this, &Form::Unload, &Form1::Form_Unload);
    on(Command1, &CommandButton::Click, &Form1::Command1_Click);
    on(Command2, &CommandButton::Click, &Form1::Command2_Click);
    on(Command3, &CommandButton::Click, &Form1::Command3_Click);
    on(Timer1, &TimerControl::Timer, &Form1::Timer1_Timer);
}

void Form1::Form_Load()
{
    // Must come before the draws, which otherwise would not depend on the clock. As an example of
    // a draw, 0.5 gives 0.5 * 90 + 10 = 55.
    randomize();
    Text1->setText(numberText(quizNumber(rnd())));
    Text2->setText(numberText(quizNumber(rnd())));
    Text3->setText(numberText(quizNumber(rnd())));
}

// Closing Form1 ends the program, and with it Form2, hidden or not.
void Form1::Form_Unload() { Program::end(); }

void Form1::Command1_Click()
{
    // The boxes can be edited, so their text is read anew at each check. Text without a leading
    // number counts as 0. Text4, the user's own answer, is not used.
    const double second = val(Text2->text());
    const double third = val(Text3->text());
    const double first = val(Text1->text());
    const QString result = averageText(first, second, third);
    Form2 &form2 = instance<Form2>();
    form2.Show();
    // Removes the last result's text, so that repeated checks leave one line on the form.
    form2.cls();
    form2.setFontSize(24);
    try {
        form2.setPicture(loadPicture(kCloudPicture));
    } catch (const RuntimeError &error) {
        // The result still shows, on the plain form; the message names the file that failed.
        // The last result's five seconds must not run out while the message is read and hide
        // this one: it gets its own five seconds below.
        Timer1->setEnabled(false);
        // Takes away the clouds that an earlier check may have left.
        form2.setPicture(Picture());
        msgBox("无法显示背景图片。\n" + error.message(), MsgBoxStyle::Exclamation, "验证");
    }
    form2.print({result});
    // A check made while the timer runs starts the count anew: with 4700 ms left it goes back to
    // 5000.
    Timer1->setInterval(5000);
    Timer1->setEnabled(true);
}

void Form1::Timer1_Timer()
{
    // Hidden, not unloaded, so the next check can show the same form again.
    instance<Form2>().Hide();
    // The timer would otherwise tick again every five seconds.
    Timer1->setEnabled(false);
}

void Form1::Command2_Click()
{
    // Only the numbers are drawn anew; a result still showing on Form2 keeps its text and its
    // remaining time.
    Form_Load();
    Text4->setText("");
    Text4->setFocusOrFail();
}

void Form1::Command3_Click() { Program::end(); }

/*
 * Drives the welcome form by clicks, keys and a tooltip event, and checks what the user would
 * notice: the label, the focus, the colours and the button pictures. state() sums up the label and
 * both buttons in one word, which the tests compare after each run of actions. Each test starts
 * its own form, and the table of click sequences starts one for each row.
 */
#include "frmWelcome.h"

#include "testing/Driving.h"
#include "testing/Looks.h"

#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::pressKey;


// The state of the form by the table of its states, from what the user sees; anything else is
// named by its parts.
std::string state(frmWelcome &form)
{
    // Asks whether the label would show if the form did, so the answer does not hang on the window
    // being on screen.
    const bool visible = form.lblWord->isVisibleTo(&form);
    const QString text = form.lblWord->caption();
    const bool show = form.cmdShow->isEnabled();
    const bool hide = form.cmdHide->isEnabled();
    if (visible && text.isEmpty() && show && hide)
        return "Start";
    if (visible && text == "欢迎光临" && show && hide)
        return "Shown";
    // The caption is not looked at here: it is empty when Hide comes before any Show, and holds
    // the welcome text otherwise.
    if (!visible && show && !hide)
        return "Hidden";
    // A combination outside the table is spelled out, so a failed comparison tells which part is
    // off.
    return (visible ? "visible [" : "hidden [") + text.toStdString() + "] show " + (show ? "on" : "off") + ", hide "
           + (hide ? "on" : "off");
}

TEST(Welcome, AtStartTheLabelIsAnEmptyBorderedBoxInTheInactiveBorderColour)
{
    frmWelcome &form = forms::testing::startProgram<frmWelcome>();
    EXPECT_EQ(state(form), "Start");
    EXPECT_TRUE(form.cmdShow->hasFocus());
    const QPalette palette = form.lblWord->palette();
    EXPECT_EQ(palette.color(QPalette::Window), toQColor(SystemColor::InactiveBorder));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(0, 0, 255));
    // "宋体", shown in the Song face installed for it.
    EXPECT_TRUE(QFontInfo(form.lblWord->font()).family().startsWith("AR PL UMing"));
    // At 96 dots an inch, 21.75 * 96 / 72 = 29 pixels.
    EXPECT_EQ(form.lblWord->font().pixelSize(), 29); // 21.75 pt
    EXPECT_EQ(form.lblWord->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // What the user sees: a single dark line round the box, the box's colour all over inside it.
    const QImage box = forms::testing::shownImage(form.lblWord);
    EXPECT_EQ(forms::testing::ringColour(box), toQColor(SystemColor::WindowFrame));
    EXPECT_EQ(forms::testing::ringColour(box, 1), toQColor(SystemColor::InactiveBorder));
    EXPECT_EQ(box.pixelColor(box.width() / 2, box.height() / 2), toQColor(SystemColor::InactiveBorder));
}

TEST(Welcome, TheButtonsLeadThroughTheStatesOfTheTable)
{
    struct Case {
        std::vector<const char *> clicks;
        std::string state;
    };
    const Case cases[] = {
        {{"cmdShow"}, "Shown"},
        {{"cmdHide"}, "Hidden"},
        {{"cmdShow", "cmdShow"}, "Shown"},
        {{"cmdShow", "cmdHide"}, "Hidden"},
        {{"cmdHide", "cmdShow"}, "Shown"},
        {{"cmdHide", "cmdHide"}, "Hidden"}, // disabled: the second click does nothing
        {{"cmdShow", "cmdHide", "cmdShow"}, "Shown"},
    };
    for (const Case &c : cases) {
        // Starts afresh for each row; a label hidden by the row before would otherwise change the
        // outcome.
        Application::resetForTesting();
        frmWelcome &form = forms::testing::startProgram<frmWelcome>();
        std::string clicks;
        for (const char *name : c.clicks) {
            click(form.control<CommandButton>(name));
            // Collected only for the failure message, to tell which sequence went wrong.
            clicks += std::string(name) + " ";
        }
        EXPECT_EQ(state(form), c.state) << clicks;
    }
}

TEST(Welcome, HidingKeepsTheCaptionAndTheFocusMovesOnToTheShowButton)
{
    frmWelcome &form = forms::testing::startProgram<frmWelcome>();
    pressKey(form.cmdShow, Qt::Key_Space);
    EXPECT_EQ(state(form), "Shown");
    // The layout gives cmdShow tab index 1 and cmdHide 2, so one Tab leads from the first to the
    // second.
    pressKey(form.cmdShow, Qt::Key_Tab);
    ASSERT_TRUE(form.cmdHide->hasFocus());
    // The handler disables the very button that holds the focus, so Qt passes the focus on; the
    // label takes none, which leaves cmdShow.
    pressKey(form.cmdHide, Qt::Key_Space);
    EXPECT_EQ(state(form), "Hidden");
    EXPECT_EQ(form.lblWord->caption(), "欢迎光临");
    EXPECT_TRUE(form.cmdShow->hasFocus());
}

// The colours of a button's face that are not greys: the marks of its picture.
int colouredPixels(QWidget *button)
{
    const QImage face = button->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = face.pixelColor(x, y);
            // A grey has equal channels and a spread of 0. A faint tint such as (200, 190, 180)
            // spreads 20 and is passed over; pure blue spreads 255 and counts.
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40)
                ++coloured;
        }
    return coloured;
}

TEST(Welcome, PictureButtonsShowTheirPictureNameTheirActionAndGreyOutWhenDisabled)
{
    frmWelcome &form = forms::testing::startProgram<frmWelcome>();
    struct Case {
        CommandButton *button;
        QString tip;
    };
    for (const Case &c : {Case{form.cmdShow, "显示"}, Case{form.cmdHide, "隐藏"}}) {
        EXPECT_TRUE(c.button->caption().isEmpty());
        EXPECT_FALSE(c.button->picture().isNull());
        EXPECT_EQ(c.button->picture().size(), QSize(32, 32));
        EXPECT_EQ(c.button->accessibleName(), c.tip);
        EXPECT_GT(colouredPixels(c.button), 20) << c.tip.toStdString();
        // Sending the help event directly stands in for resting the mouse on the button, with no
        // wait for the hover delay.
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), c.button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(c.button, &rest);
        EXPECT_EQ(QToolTip::text(), c.tip);
        // Clears the tip, so that the next button's check cannot read this one's text.
        QToolTip::hideText();
    }
    // Hide is enabled at the start, so this click reaches its handler, which disables the button;
    // its picture must then lose all colour while the other keeps its own.
    click(form.cmdHide);
    EXPECT_EQ(colouredPixels(form.cmdHide), 0);
    EXPECT_GT(colouredPixels(form.cmdShow), 20);
}

} // namespace

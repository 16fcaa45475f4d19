#include "frmObjectNames.h"

#include "testing/Driving.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::doubleClick;
using forms::testing::pressKey;


// The three controls as the user sees them: each one's text and whether it is enabled, in the
// form's order "txtEx lblEx cmdEx" ("-" for disabled, the text in brackets).
std::string state(frmObjectNames &form)
{
    auto one = [](const QWidget *control, const QString &text) {
        return std::string(control->isEnabled() ? "+" : "-") + "[" + text.toStdString() + "]";
    };
    return one(form.txtEx, form.txtEx->text()) + " " + one(form.lblEx, form.lblEx->caption()) + " "
           + one(form.cmdEx, form.cmdEx->caption());
}

const std::string kStart = "+[] +[] +[]";
const std::string kText = "-[文本框] +[] +[]";
const std::string kLabel = "+[] -[标签] +[]";
const std::string kButton = "+[] +[] -[命令按钮]";

QWidget *byName(frmObjectNames &form, const std::string &name)
{
    if (name == "txtEx")
        return form.txtEx;
    if (name == "lblEx")
        return form.lblEx;
    return form.cmdEx;
}

TEST(ObjectNames, AtStartTheThreeAreEmptyAndEnabledWithTheFocusOnTheButton)
{
    frmObjectNames &form = forms::testing::startProgram<frmObjectNames>();
    EXPECT_EQ(state(form), kStart);
    EXPECT_TRUE(form.cmdEx->hasFocus());
    // The label takes no focus: Tab goes from the button to the text box and back.
    pressKey(form.cmdEx, Qt::Key_Tab);
    EXPECT_TRUE(form.txtEx->hasFocus());
    pressKey(form.txtEx, Qt::Key_Tab);
    EXPECT_TRUE(form.cmdEx->hasFocus());
}

TEST(ObjectNames, EachClickShowsTheKindNameOfTheControlClickedAndADisabledControlIgnoresIt)
{
    struct Step {
        const char *click;
        std::string state;
    };
    const std::vector<Step> steps = {
        {"txtEx", kText},
        {"txtEx", kText}, // disabled: nothing happens
        {"lblEx", kLabel},
        {"lblEx", kLabel},
        {"cmdEx", kButton},
        {"cmdEx", kButton},
        {"txtEx", kText},
        {"cmdEx", kButton},
        {"lblEx", kLabel},
        {"txtEx", kText},
        {"lblEx", kLabel},
        {"cmdEx", kButton},
    };
    frmObjectNames &form = forms::testing::startProgram<frmObjectNames>();
    for (const Step &step : steps) {
        click(byName(form, step.click));
        EXPECT_EQ(state(form), step.state) << "after a click on " << step.click;
    }
    EXPECT_FALSE(Program::hasEnded());
}

TEST(ObjectNames, TheClickedTextBoxCannotBeEditedAndTypedTextLastsUntilTheNextClick)
{
    frmObjectNames &form = forms::testing::startProgram<frmObjectNames>();
    pressKey(form.cmdEx, Qt::Key_Tab);
    forms::testing::type(form.txtEx, "abc");
    EXPECT_EQ(form.txtEx->text(), "abc");
    click(form.txtEx);
    EXPECT_EQ(state(form), kText);
    forms::testing::type(form.txtEx, "xyz");
    EXPECT_EQ(form.txtEx->text(), "文本框");
    click(form.lblEx);
    EXPECT_EQ(state(form), kLabel);
}

TEST(ObjectNames, TheButtonPressedFromTheKeyboardActsAsAClick)
{
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        Application::resetForTesting();
        frmObjectNames &form = forms::testing::startProgram<frmObjectNames>();
        // The text box disables itself on its click; the focus moves on to the button.
        click(form.txtEx);
        ASSERT_TRUE(form.cmdEx->hasFocus());
        pressKey(form.cmdEx, key);
        EXPECT_EQ(state(form), kButton) << key;
    }
}

TEST(ObjectNames, ADoubleClickOnAControlClicksItADoubleClickOnTheFormEndsTheProgram)
{
    struct Case {
        const char *control;
        std::string state;
    };
    for (const Case &c : {Case{"txtEx", kText}, Case{"lblEx", kLabel}, Case{"cmdEx", kButton}}) {
        Application::resetForTesting();
        frmObjectNames &form = forms::testing::startProgram<frmObjectNames>();
        doubleClick(byName(form, c.control));
        EXPECT_EQ(state(form), c.state) << c.control;
        // Once more, on the control now disabled.
        doubleClick(byName(form, c.control));
        EXPECT_EQ(state(form), c.state) << c.control;
        EXPECT_FALSE(Program::hasEnded()) << c.control;
    }
    Application::resetForTesting();
    frmObjectNames &form = forms::testing::startProgram<frmObjectNames>();
    // Beside the controls: the form's own area.
    doubleClick(form.clientArea(), QPoint(10, 60));
    EXPECT_TRUE(Program::hasEnded());
}

TEST(ObjectNames, TheHandPointsOverEachControlAndEachShowsItsTipText)
{
    frmObjectNames &form = forms::testing::startProgram<frmObjectNames>();
    click(form.lblEx);
    struct Case {
        QWidget *control;
        QString tip;
    };
    for (const Case &c : {Case{form.txtEx, "文本框"}, Case{form.lblEx, "标签框"}, Case{form.cmdEx, "命令按钮"}}) {
        const QCursor pointer = c.control->cursor();
        EXPECT_EQ(pointer.shape(), Qt::BitmapCursor) << c.tip.toStdString();
        // The hot spot is the finger tip, on the left edge a third of the way down.
        EXPECT_EQ(pointer.hotSpot(), QPoint(0, 10)) << c.tip.toStdString();
        const QImage hand = pointer.pixmap().toImage();
        EXPECT_EQ(hand.size(), QSize(32, 32));
        EXPECT_EQ(hand.pixel(0, 10), qRgb(0, 0, 0)) << "the finger tip's outline";
        EXPECT_EQ(qAlpha(hand.pixel(0, 0)), 0) << "a transparent background";

        // The pointer resting on the control: the toolkit asks for the tip text.
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), c.control->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(c.control, &rest);
        EXPECT_EQ(QToolTip::text(), c.tip);
        QToolTip::hideText();
    }
    // The label shows "标签" while its tip text stays "标签框".
    EXPECT_EQ(form.lblEx->caption(), "标签");
}

} // namespace

/*
 * Sends mouse and key input to a small form and checks which parts raise a click or a double
 * click, and in what order. The fixture connects each part's signals to one shared list of names
 * before the form is shown. A test then sends its input and compares the whole list, so a stray
 * event fails it as surely as a missing one.
 */
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::doubleClick;
using forms::testing::showAndWait;

// Fifteen layout units make a pixel, so the form is 200 by 200 and the controls end at x 100 and y
// 113, which leaves the lower right free for clicks on the form itself. cmdC has the lowest tab
// index and so opens with the focus.
const Layout kClicks{
    {"frmClicks", formRow, 0, 0, 3000, 3000, "clicks"},
    {
        {"lblA", kind<Label>, 0, 0, 1500, 500, "A"},
        {"txtB", kind<TextBox>, 0, 600, 1500, 500, "", {.tabIndex = 1}},
        {"cmdC", kind<CommandButton>, 0, 1200, 1500, 500, "C", {.tabIndex = 0}},
    },
};

// What each part of the form raised, as "name:event" in order.
class FormClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&form, &Form::Click, [this] { events.push_back("form:Click"); });
        QObject::connect(&form, &Form::DblClick, [this] { events.push_back("form:DblClick"); });
        QObject::connect(label(), &Label::Click, [this] { events.push_back("lblA:Click"); });
        QObject::connect(label(), &Label::DblClick, [this] { events.push_back("lblA:DblClick"); });
        QObject::connect(form.control<TextBox>("txtB"), &TextBox::Click, [this] { events.push_back("txtB:Click"); });
        QObject::connect(button(), &CommandButton::Click, [this] { events.push_back("cmdC:Click"); });
        showAndWait(&form);
        form.Show();
    }

    Label *label() { return form.control<Label>("lblA"); }
    CommandButton *button() { return form.control<CommandButton>("cmdC"); }

    Form form{kClicks};
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(FormClicks, ADoubleClickOnTheFormsOwnAreaRaisesItsDblClick)
{
    doubleClick(form.clientArea(), QPoint(150, 150));
    EXPECT_EQ(events, (Events{"form:Click", "form:DblClick"}));
    // The list was not cleared, so the expected one still begins with the first two events; the
    // later single click adds one more Click and no DblClick.
    click(form.clientArea(), QPoint(150, 150));
    EXPECT_EQ(events, (Events{"form:Click", "form:DblClick", "form:Click"}));
}

TEST_F(FormClicks, ClicksOnAControlEnabledOrNotNeverReachTheForm)
{
    doubleClick(label());
    doubleClick(form.control<TextBox>("txtB"));
    doubleClick(button());
    // A kind with a double click event raises a click and a double click; the others two clicks.
    EXPECT_EQ(events, (Events{"lblA:Click", "lblA:DblClick", "txtB:Click", "txtB:Click", "cmdC:Click", "cmdC:Click"}));
    events.clear();
    label()->setEnabled(false);
    button()->setEnabled(false);
    form.control<TextBox>("txtB")->setEnabled(false);
    // The empty list checks two things at once: the disabled control raises nothing, and its click
    // is not passed on to the form behind it.
    for (QWidget *control : {static_cast<QWidget *>(label()), static_cast<QWidget *>(button()),
                             static_cast<QWidget *>(form.control<TextBox>("txtB"))}) {
        click(control);
        doubleClick(control);
    }
    EXPECT_EQ(events, Events{});
}

TEST_F(FormClicks, AFocusedCommandButtonPressedFromTheKeyboardRaisesClick)
{
    // The keys go straight to the button, so the focus it gets from its tab index is checked
    // first.
    ASSERT_TRUE(button()->hasFocus());
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        forms::testing::pressKey(button(), key);
    EXPECT_EQ(events, (Events{"cmdC:Click", "cmdC:Click", "cmdC:Click"}));
}

} // namespace

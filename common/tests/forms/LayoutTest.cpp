// Building from layout tables: the layout errors that only show when a form is built, and a
// form's layout host.
#include "forms/kinds/ComboBox.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Frame.h"
#include "forms/kinds/Image.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/OptionButton.h"
#include "forms/kinds/PictureBox.h"
#include "forms/kinds/TextBox.h"
#include "forms/kinds/TimerControl.h"
#include "forms/kinds/UserControl.h"
#include "testing/Driving.h"
#include "testing/TestClock.h"

#include <QMenuBar>
#include <gtest/gtest.h>

using namespace forms;

namespace {

Layout withRow(const ControlRow &row) { return {{"frmCheck", formRow, 0, 0, 3000, 3000, "check"}, {row}}; }

// What the compiler cannot see: a layout built by the wrong kind of host, a row of a kind that
// only its host places. (A row that sets a property its kind does not read does not compile: the
// checks of common/tests/compile hold that.)
TEST(LayoutCheck, ALayoutOfTheWrongHostOrAKindPlacedByItsHostIsALayoutError)
{
    const Layout userControls{{"ctlOwn", userControlRow, 0, 0, 900, 900, ""}, {}};
    EXPECT_THROW(Form{userControls}, LayoutError);
    const Layout forms{{"frmOwn", formRow, 0, 0, 900, 900, ""}, {}};
    QWidget parent;
    EXPECT_THROW((UserControl{forms, &parent}), LayoutError);
    EXPECT_THROW(Form(withRow({"ctlPlain", kind<UserControl>, 0, 0, 900, 900, ""})), LayoutError);
}

TEST(LayoutCheck, AMissingContainerOrControlIsALayoutError)
{
    EXPECT_THROW(Form(withRow({"optLost", kind<OptionButton>, 0, 0, 900, 300, "", {.container = "fraNone"}})),
                 LayoutError);
    EXPECT_THROW(Form(Layout{{"frmCheck", formRow, 0, 0, 3000, 3000, "check"},
                             {{"lblIn", kind<Label>, 0, 0, 900, 300, "", {.container = "lblHost"}},
                              {"lblHost", kind<Label>, 0, 0, 900, 900, ""}}}),
                 LayoutError);
    Form form(withRow({"lblName", kind<Label>, 0, 0, 900, 300, "name"}));
    EXPECT_EQ(form.control<Label>("lblName")->caption(), QStringLiteral("name"));
    EXPECT_THROW(form.control<TextBox>("lblName"), LayoutError);
    EXPECT_THROW(form.control<Label>("lblOther"), LayoutError);
}

TEST(LayoutCheck, AFrameHoldsTheControlsThatNameItWhateverTheRowOrder)
{
    Form form(Layout{{"frmCheck", formRow, 0, 0, 3000, 3000, "check"},
                     {{"optIn", kind<OptionButton>, 150, 150, 900, 300, "in", {.container = "fraBox"}},
                      {"fraBox", kind<Frame>, 300, 300, 1500, 1500, "box"}}});
    EXPECT_EQ(form.control<OptionButton>("optIn")->parentWidget(), form.control<Frame>("fraBox"));
    EXPECT_EQ(form.controls().front()->name(), QStringLiteral("optIn"));
}

// A control without a widget that refers to another control by name (its caption here), as a grid
// refers to its data control; the other may come later in the table.
class Follower : public QObject, public Control {
public:
    static constexpr const char *kKindName = "Follower";
    Follower(const ControlRow &row, QObject *parent) : QObject(parent), Control(row), mLeaderName(row.caption) {}
    void bind(const LayoutHost &host) override { leader = host.control<Label>(mLeaderName); }
    Label *leader = nullptr;

private:
    QString mLeaderName;
};

TEST(LayoutHostOfAForm, ControlsFindEachOtherByNameOnceAllAreMade)
{
    Form form(Layout{{"frmBind", formRow, 0, 0, 3000, 3000, "bind"},
                     {{"fllOne", kind<Follower>, 0, 0, 0, 0, "lblLeader"},
                      {"lblLeader", kind<Label>, 0, 0, 900, 300, "leader"}}});
    auto *follower = form.control<Follower>("fllOne");
    EXPECT_EQ(follower->widget(), nullptr);
    EXPECT_EQ(follower->leader, form.control<Label>("lblLeader"));
    EXPECT_EQ(follower->parent(), form.clientArea());
    EXPECT_EQ(LayoutHost::of(form.control<Label>("lblLeader")), &form);
    // A name that the layout lacks is a layout error when the form is built.
    EXPECT_THROW(Form(withRow({"fllTwo", kind<Follower>, 0, 0, 0, 0, "lblNone"})), LayoutError);
}

TEST(LayoutHostOfAForm, AMenuBarSitsAboveTheClientAreaWhichKeepsTheLayoutsSize)
{
    Form form(withRow({"lblTop", kind<Label>, 0, 0, 900, 300, "top"}));
    ASSERT_EQ(form.size(), QSize(200, 200));
    QMenuBar *bar = form.menuBar();
    EXPECT_EQ(form.menuBar(), bar);
    const int barHeight = bar->height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(form.clientArea()->geometry(), QRect(0, barHeight, 200, 200));
    EXPECT_EQ(form.size(), QSize(200, 200 + barHeight));
    EXPECT_EQ(form.control<Label>("lblTop")->mapTo(&form, QPoint(0, 0)), QPoint(0, barHeight));
}

} // namespace

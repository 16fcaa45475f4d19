// Building from layout tables: the layout errors that only show when a form is built, controls made from their rows
// (the two forms of the text box), controls without a widget, and user controls in a host.
#include "forms/CommandButton.h"
#include "forms/ComboBox.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "forms/TimerControl.h"
#include "forms/UserControl.h"
#include "testing/Driving.h"
#include "testing/TestClock.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace forms;
namespace drive = forms::testing;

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

// A multi-line box and a single-line one on one form, both handled by the same KeyPress rule.
class TextBoxForms : public ::testing::Test {
protected:
    TextBoxForms()
    {
        form.on(form.control<MultiLineTextBox>("txtLines"));
        form.on(form.control<TextBox>("txtLine"));
        drive::showAndWait(&form);
    }

    struct Host : Form {
        Host()
            : Form({{"frmText", formRow, 0, 0, 4500, 3000, "text"},
                    {{"txtLines", kind<TextBox>, 0, 0, 3000, 1500, "",
                      {.tabIndex = 0}, {.multiLine = true, .scrollBars = ScrollBars::Vertical}},
                     {"txtLine", kind<TextBox>, 0, 1800, 3000, 375, "", {.tabIndex = 1}}}})
        {
        }
        // Upper-cases a, swallows x, counts changes.
        template <class Box>
        void on(Box *box)
        {
            QObject::connect(box, &Box::KeyPress, this, [](short &key) {
                if (key == 'a')
                    key = 'A';
                else if (key == 'x')
                    key = 0;
            });
            QObject::connect(box, &Box::Change, this, [this] { ++changes; });
        }
        int changes = 0;
    } form;
};

TEST_F(TextBoxForms, TheRowsMultiLineChoosesTheFormAndBothShareKeyPressAndChange)
{
    auto *lines = form.control<MultiLineTextBox>("txtLines");
    auto *line = form.control<TextBox>("txtLine");
    EXPECT_THROW(form.control<TextBox>("txtLines"), LayoutError);

    for (QWidget *box : {static_cast<QWidget *>(lines), static_cast<QWidget *>(line)}) {
        drive::click(box);
        drive::type(box, QStringLiteral("abxc"));
    }
    EXPECT_EQ(lines->text(), QStringLiteral("Abc"));
    EXPECT_EQ(line->text(), QStringLiteral("Abc"));
    EXPECT_EQ(form.changes, 6);

    // Enter starts a new line of the multi-line box (a carriage return and a line feed) and
    // leaves the single-line box as it is.
    drive::click(lines);
    drive::pressKey(lines, Qt::Key_End, Qt::ControlModifier);
    drive::type(lines, QStringLiteral("\rd"));
    EXPECT_EQ(lines->text(), QStringLiteral("Abc\r\nd"));
    lines->setText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(lines->text(), QStringLiteral("one\r\ntwo"));
}

TEST_F(TextBoxForms, TheMultiLineTextFollowsEveryEditAfterItWasRead)
{
    auto *lines = form.control<MultiLineTextBox>("txtLines");
    // What the document holds, its paragraph separators as CR LF: the text read afresh.
    const auto whole = [&] {
        QString text = lines->document()->toRawText();
        return text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    };
    const auto moveTo = [&](int position, int anchor = -1) {
        QTextCursor cursor = lines->textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0)
            cursor.setPosition(position, QTextCursor::KeepAnchor);
        lines->setTextCursor(cursor);
    };
    struct Step {
        const char *what;
        std::function<void()> edit;
    };
    const Step steps[] = {
        {"set", [&] { lines->setText(QStringLiteral("one\r\ntwo\r\nthree")); }},
        {"type in a line", [&] { moveTo(5); drive::type(lines, QStringLiteral("wi")); }},
        {"new line", [&] { moveTo(2); drive::type(lines, QStringLiteral("\r")); }},
        {"backspace over a line break", [&] { moveTo(3); drive::pressKey(lines, Qt::Key_Backspace); }},
        {"delete at a line's end", [&] { moveTo(3); drive::pressKey(lines, Qt::Key_Delete); }},
        {"a selection over lines typed over", [&] { moveTo(9, 1); drive::type(lines, QStringLiteral("Z")); }},
        {"paste of lines",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("p\r\nq\nr") + QChar(0x00A0) + QChar(0x2028) + "s");
             moveTo(1);
             drive::pressKey(lines, Qt::Key_V, Qt::ControlModifier);
         }},
        {"undo", [&] { drive::pressKey(lines, Qt::Key_Z, Qt::ControlModifier); }},
        {"redo", [&] { drive::pressKey(lines, Qt::Key_Y, Qt::ControlModifier); }},
        {"at the very end", [&] { drive::pressKey(lines, Qt::Key_End, Qt::ControlModifier); drive::type(lines, QStringLiteral("\r\r")); }},
        {"the last line removed", [&] { drive::pressKey(lines, Qt::Key_Backspace); drive::pressKey(lines, Qt::Key_Backspace); }},
        {"all selected, deleted", [&] { drive::pressKey(lines, Qt::Key_A, Qt::ControlModifier); drive::pressKey(lines, Qt::Key_Delete); }},
        {"typed into the empty box", [&] { drive::type(lines, QStringLiteral("a\rb")); }},
        {"set anew", [&] { lines->setText(QStringLiteral("x\r\n\r\ny")); }},
    };
    drive::click(lines);
    lines->text();
    for (const Step &step : steps) {
        step.edit();
        EXPECT_EQ(lines->text(), whole()) << step.what;
    }
    EXPECT_EQ(lines->text(), QStringLiteral("x\r\n\r\ny"));
}

TEST_F(TextBoxForms, ScrollBarsTwoGiveTheMultiLineBoxAVerticalBarAndWrappedLines)
{
    auto *lines = form.control<MultiLineTextBox>("txtLines");
    EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(lines->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(lines->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(lines->verticalScrollBar()->isVisible());

    Form both(withRow({"txtBoth", kind<TextBox>, 0, 0, 3000, 1500, "", {}, {.multiLine = true, .scrollBars = ScrollBars::Both}}));
    auto *box = both.control<MultiLineTextBox>("txtBoth");
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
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

// A user control: its own layout with a label and a timer that counts up on the label.
class Counter : public UserControl {
public:
    Counter(const ControlRow &row, QWidget *parent)
        : UserControl(layout(), row, parent), lblCount(control<Label>("lblCount")), tmrCount(control<TimerControl>("tmrCount"))
    {
        on(tmrCount, &TimerControl::Timer, &Counter::tmrCount_Timer);
    }

    static const Layout &layout()
    {
        static const Layout table{{"Counter", userControlRow, 0, 0, 1500, 600, "", {.backColor = rgb(255, 255, 255)}},
                                  {{"lblCount", kind<Label>, 0, 0, 1500, 300, "0"},
                                   {"tmrCount", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 1000}}}};
        return table;
    }

    Label *const lblCount;
    TimerControl *const tmrCount;

private:
    void tmrCount_Timer() { lblCount->setCaption(QString::number(lblCount->caption().toInt() + 1)); }
};

TEST(UserControlInAHost, ItsControlsAreFoundItsTimerRunsAndItGoesWithItsHost)
{
    drive::TestClock clock;
    auto *host = new Form({{"frmHost", formRow, 0, 0, 4500, 3000, "host"},
                           {{"cmdFirst", kind<CommandButton>, 0, 0, 900, 375, "first", {.tabIndex = 0}},
                            {"ctlCounter", kind<Counter>, 1500, 750, 1800, 900, ""}}});
    drive::showAndWait(host);
    auto *counter = host->control<Counter>("ctlCounter");

    // A child of the host's client area, not a window; placed and sized in twips by the host's row.
    EXPECT_FALSE(counter->isWindow());
    EXPECT_EQ(counter->window(), host);
    EXPECT_EQ(counter->geometry(), QRect(100, 50, 120, 60));
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->lblCount->parentWidget(), counter);
    EXPECT_EQ(counter->palette().color(QPalette::Window), QColor(255, 255, 255));
    // Its controls are its own, not the host's.
    EXPECT_THROW(host->control<Label>("lblCount"), LayoutError);

    clock.advance(999);
    EXPECT_EQ(counter->lblCount->caption(), QStringLiteral("0"));
    clock.advance(1);
    EXPECT_EQ(counter->lblCount->caption(), QStringLiteral("1"));
    clock.advance(2000);
    EXPECT_EQ(counter->lblCount->caption(), QStringLiteral("3"));

    const QPointer<Counter> alive = counter;
    const QPointer<TimerControl> timer = counter->tmrCount;
    delete host;
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(timer.isNull());
    clock.advance(5000);  // no timer of the destroyed control is left to run
}

} // namespace

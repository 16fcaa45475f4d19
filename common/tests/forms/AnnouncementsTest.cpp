// What a screen-reader user hears without moving there: what a handler shows in answer to the user
// is told once, in the form's own words; what a form shows as it loads or on a timer's tick is not.
// Without a screen reader on the offscreen platform, the test reads what the window last told.
#include "forms/access/Announcer.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/ListBox.h"
#include "forms/kinds/PictureBox.h"
#include "forms/kinds/TextBox.h"
#include "forms/kinds/TimerControl.h"
#include "testing/Driving.h"
#include "testing/TestClock.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::showAndWait;

class ResultsForm : public Form {
public:
    ResultsForm()
        : Form({{"ResultsForm", formRow, 0, 0, 4800, 3600, "results"},
                {
                    {"txtIn", kind<TextBox>, 120, 120, 1500, 300, "", {.tabIndex = 0}},
                    {"cmdGo", kind<CommandButton>, 1800, 120, 900, 400, "走", {.tabIndex = 1}},
                    {"lblResult", kind<Label>, 120, 600, 2400, 300, "结果"},
                    {"lblHidden", kind<Label>, 120, 1000, 2400, 300, "欢迎", {.visible = false}},
                    {"lstLines", kind<ListBox>, 120, 1400, 2400, 900, "", {.tabIndex = 2}},
                    {"picOut", kind<PictureBox>, 2700, 1400, 1800, 900, "", {.tabIndex = 3}},
                    {"Timer1", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 0}},
                }}),
          txtIn(control<TextBox>("txtIn")),
          cmdGo(control<CommandButton>("cmdGo")),
          lblResult(control<Label>("lblResult")),
          lblHidden(control<Label>("lblHidden")),
          lstLines(control<ListBox>("lstLines")),
          picOut(control<PictureBox>("picOut")),
          Timer1(control<TimerControl>("Timer1"))
    {
        on(this, &Form::Load, &ResultsForm::Form_Load);
        on(cmdGo, &CommandButton::Click, &ResultsForm::cmdGo_Click);
        on(Timer1, &TimerControl::Timer, &ResultsForm::Timer1_Timer);
    }

    void Form_Load() { lblResult->setCaption(QStringLiteral("载入时的结果")); }
    void cmdGo_Click() { handler(); }
    void Timer1_Timer() { lblResult->setCaption(QStringLiteral("时钟")); }

    TextBox *const txtIn;
    CommandButton *const cmdGo;
    Label *const lblResult;
    Label *const lblHidden;
    ListBox *const lstLines;
    PictureBox *const picOut;
    TimerControl *const Timer1;
    std::function<void()> handler;
};

// Shown as the runtime shows a start-up form, where the user begins.
ResultsForm &startUp()
{
    ResultsForm &form = instance<ResultsForm>();
    {
        const Announcer::Quiet quiet;
        form.Show();
    }
    showAndWait(&form);
    return form;
}

// The notifications a window holds for a screen reader, oldest first, as the accessibility
// interface gives them: the children of its status area.
QStringList notifications(QWidget *window)
{
    QStringList texts;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; accessible && i < accessible->childCount(); ++i) {
        QAccessibleInterface *area = accessible->child(i);
        if (!area || area->role() != QAccessible::StatusBar)
            continue;
        for (int j = 0; j < area->childCount(); ++j)
            if (QAccessibleInterface *notification = area->child(j); notification && notification->role() == QAccessible::Notification)
                texts.append(notification->text(QAccessible::Name));
    }
    return texts;
}

// Calls back when a notification is added to the window's status area.
class WhenTold : public QObject {
public:
    WhenTold(QWidget *window, std::function<void()> told) : mWindow(window), mTold(std::move(told))
    {
        qApp->installEventFilter(this);
    }
    ~WhenTold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->objectName() == QLatin1String("announcements")
            && static_cast<QWidget *>(watched)->window() == mWindow)
            mTold();
        return false;
    }

private:
    QWidget *mWindow;
    std::function<void()> mTold;
};

QString told(ResultsForm &form)
{
    QApplication::processEvents();
    return Announcer::lastTold(&form);
}

TEST(Announcements, WhatAHandlerShowsIsToldOnceInTheFormsWords)
{
    ResultsForm &form = startUp();
    // The caption set as the form loaded is where the user starts, not news.
    EXPECT_EQ(told(form), QString());

    struct Case {
        const char *what;
        std::function<void()> handler;
        QString heard;
    };
    const Case cases[] = {
        {"a label's caption", [&] { form.lblResult->setCaption(QStringLiteral("数学系")); }, QStringLiteral("数学系")},
        {"a list's new line", [&] { form.lstLines->addItem(QStringLiteral("A01        95")); },
         QStringLiteral("A01        95")},
        {"a printed line, its items joined",
         [&] { form.picOut->print({QStringLiteral("平均值为："), QStringLiteral("45.")}); }, QStringLiteral("平均值为：45.")},
        {"a label the handler shows", [&] { form.lblHidden->setVisible(true); }, QStringLiteral("欢迎")},
        {"changes of one handler in their order, a caption set twice only as it stays, lines all",
         [&] {
             form.lblResult->setCaption(QStringLiteral("字符总数为：4"));
             form.lstLines->addItem(QStringLiteral("B7         -5"));
             form.lblResult->setCaption(QStringLiteral("字符总数为：5"));
             form.picOut->print({QStringLiteral("王王")});
             form.picOut->print({QStringLiteral("  王王")});
         },
         QStringLiteral("B7         -5\n字符总数为：5\n王王\n王王")},
        {"the same caption set again by a later handler", [&] { form.lblResult->setCaption(QStringLiteral("字符总数为：5")); },
         QStringLiteral("字符总数为：5")},
    };
    for (const Case &each : cases) {
        form.handler = each.handler;
        click(form.cmdGo);
        EXPECT_EQ(told(form), each.heard) << each.what;
    }
}

TEST(Announcements, ResultComesBeforeTheFocusMoveAndNothingOfWhatNoUserAnswered)
{
    forms::testing::TestClock clock;
    ResultsForm &form = startUp();

    // The result is told before the handler moves the focus, so it is heard first.
    QString toldWhenFocusMoved;
    // Disconnected below: the form is destroyed after the test, when it is no longer a ResultsForm.
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, &form, [&](QWidget *, QWidget *now) {
            if (now == form.txtIn)
                toldWhenFocusMoved = Announcer::lastTold(&form);
        });
    form.handler = [&] {
        form.lstLines->addItem(QStringLiteral("C3         70"));
        form.txtIn->setText(QString());
        form.txtIn->setFocusOrFail();
    };
    click(form.cmdGo);
    QObject::disconnect(watch);
    EXPECT_EQ(toldWhenFocusMoved, QStringLiteral("C3         70"));
    EXPECT_EQ(told(form), QStringLiteral("C3         70"));

    // A tick, a hidden label, an empty caption and a text box's text tell nothing.
    form.Timer1->setInterval(10);
    clock.advance(10);
    form.Timer1->setInterval(0);
    EXPECT_EQ(form.lblResult->caption(), QStringLiteral("时钟"));
    form.handler = [&] {
        form.lblHidden->setVisible(false);
        form.lblHidden->setCaption(QStringLiteral("看不见"));
        form.lblResult->setCaption(QString());
        form.txtIn->setText(QStringLiteral("输入"));
    };
    click(form.cmdGo);
    EXPECT_EQ(told(form), QStringLiteral("C3         70"));
}

// A second window as the addition quiz shows it: a heading, the sum in framed labels.
class QuizForm : public Form {
public:
    QuizForm()
        : Form({{"QuizForm", formRow, 60, 345, 4260, 2340, "计算"},
                {
                    {"txtAnswer", kind<TextBox>, 2880, 720, 1095, 615, "", {.tabIndex = 5}},
                    {"Label5", kind<Label>, 2640, 840, 495, 375, "=", {.tabIndex = 4}},
                    {"Label4", kind<Label>, 360, 240, 2655, 495, "随机产生两个3位数", {.tabIndex = 3}},
                    {"Label3", kind<Label>, 1320, 840, 255, 255, "+", {.tabIndex = 2}},
                    {"Label2", kind<Label>, 1560, 720, 975, 615, "678", {.tabIndex = 1}},
                    {"Label1", kind<Label>, 240, 720, 975, 615, "345", {.tabIndex = 0}},
                }})
    {
    }
};

TEST(Announcements, AWindowAHandlerShowsIsToldLineByLine)
{
    ResultsForm &form = startUp();
    QuizForm quiz;
    form.handler = [&] { quiz.Show(); };
    click(form.cmdGo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Announcer::lastTold(&quiz).isEmpty(); }, 2000));
    EXPECT_EQ(Announcer::lastTold(&quiz), QStringLiteral("随机产生两个3位数\n345 + 678 ="));

    // Shown again while it shows, it tells nothing new; the start-up form tells nothing.
    form.handler = [&] { quiz.Show(); };
    QuizForm startUp;
    {
        const Announcer::Quiet quiet;
        startUp.Show();
    }
    click(form.cmdGo);
    QApplication::processEvents();
    EXPECT_EQ(notifications(&quiz), QStringList{QStringLiteral("随机产生两个3位数\n345 + 678 =")});
    EXPECT_EQ(notifications(&startUp), QStringList());

    // Hidden and shown again, it is told again.
    form.handler = [&] {
        quiz.Hide();
        quiz.Show();
    };
    click(form.cmdGo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications(&quiz).size() == 2; }, 2000));
}

// What is told in a window that a handler has just shown waits until the window is active: the
// screen reader first presents the window coming up, and would cut short what came before it.
TEST(Announcements, AWindowJustShownIsToldOnceItIsActive)
{
    ResultsForm &form = startUp();
    QuizForm quiz;
    bool told = false;
    bool activeWhenTold = false;
    WhenTold watch(&quiz, [&] {
        told = true;
        activeWhenTold = quiz.isActiveWindow();
    });
    form.handler = [&] { quiz.Show(); };
    click(form.cmdGo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told; }, 2000));
    EXPECT_TRUE(activeWhenTold);
}

// A window keeps the last few notifications only, however long the session.
TEST(Announcements, OldNotificationsGo)
{
    ResultsForm &form = startUp();
    constexpr int kTold = 12;
    for (int i = 1; i <= kTold; ++i) {
        form.handler = [&] { form.lblResult->setCaption(QStringLiteral("结果%1").arg(i)); };
        click(form.cmdGo);
        QApplication::processEvents();
    }
    const QStringList kept = notifications(&form);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_LE(kept.size(), 4) << kept.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(kept.constLast(), QStringLiteral("结果%1").arg(kTold));
}

} // namespace

/*
 * Runs the averaging quiz as a user would and checks both of its windows. The fixture sets a
 * counting random clock and starts the program with Form1; tests then fill the boxes through
 * setNumbers() and click Command1, which shows the result on Form2. A test clock moves the
 * five-second timer without real waiting, and a scripted modal records messages. Some tests point
 * drive E: at a temporary folder to control which picture file the form finds. The reseed test at
 * the end works without the fixture.
 */
#include "Form1.h"
#include "Form2.h"

#include "core/Settings.h"
#include "testing/Driving.h"
#include "testing/Reseed.h"
#include "testing/ScriptedModal.h"
#include "testing/TestClock.h"
#include "text/Random.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::pressKey;
using forms::testing::Prompt;
using forms::testing::type;

class MeanQuizForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the program starts, because Form1 draws its three numbers while loading. Each
        // reading is one higher than the last, so a later reseed gets a new value.
        forms::setRandomClock([tick = std::uint64_t(1)]() mutable { return tick++; });
        form = &forms::testing::startProgram<Form1>();
    }
    void TearDown() override { forms::setRandomClock({}); }

    // The user clicks into the box, selects all it holds, deletes it and types the new text.
    static void setNumbers(TextBox *box, const QString &text)
    {
        // The boxes open with random numbers, so the old content has to go before typing. The
        // ASSERT at the end leaves only this helper when it fails; the calling test carries on.
        click(box);
        pressKey(box, Qt::Key_A, Qt::ControlModifier);
        pressKey(box, Qt::Key_Delete);
        type(box, text);
        ASSERT_EQ(box->text(), text);
    }

    // Searches the loaded forms instead of calling instance<Form2>(), which would load the form
    // and so make the answer true.
    static bool form2Loaded()
    {
        for (Form *loaded : Application::loadedForms())
            if (dynamic_cast<Form2 *>(loaded))
                return true;
        return false;
    }

    // Returns one entry for each printed run. Comparing with a one-element list therefore also
    // proves that the text of an earlier check was cleared.
    static std::vector<QString> printedOnForm2()
    {
        std::vector<QString> texts;
        for (const PrintedRun &run : instance<Form2>().printedRuns())
            texts.push_back(run.text);
        return texts;
    }

    forms::testing::ScriptedModal modal;
    // Installed before the form is made, so that its timer runs from it.
    forms::testing::TestClock clock;
    Form1 *form = nullptr;
};

TEST_F(MeanQuizForm, OpensWithThreeNumbersAndNoResultWindow)
{
    EXPECT_EQ(form->caption(), QStringLiteral("计算"));
    EXPECT_EQ(form->size(), QSize(312, 213));
    EXPECT_EQ(QApplication::focusWidget(), form->Text1);
    for (TextBox *box : {form->Text1, form->Text2, form->Text3}) {
        // The flag tells text that is not a number from a real 0, since toInt() returns 0 for
        // both.
        bool number = false;
        const int n = box->text().toInt(&number);
        EXPECT_TRUE(number && n >= 10 && n <= 99) << box->text().toStdString();
    }
    EXPECT_TRUE(form->Text4->text().isEmpty());
    // The timer has no widget, so it takes up no place on the form.
    EXPECT_EQ(form->Timer1->widget(), nullptr);
    EXPECT_FALSE(form2Loaded());
    // Text3 stands in the middle, yet the tab order runs Text1, Text2, Text3.
    EXPECT_LT(form->Text3->x(), form->Text2->x());
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Text2);
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Text3);
}

TEST_F(MeanQuizForm, ShowsTheAverageOverTheClouds)
{
    setNumbers(form->Text1, "40");
    setNumbers(form->Text2, "45");
    setNumbers(form->Text3, "50");
    setNumbers(form->Text4, "47");  // the user's own answer plays no part
    click(form->Command1);

    Form2 &form2 = instance<Form2>();
    EXPECT_TRUE(form2.isVisible());
    EXPECT_EQ(form2.caption(), QStringLiteral("验证"));
    const auto &runs = form2.printedRuns();
    ASSERT_EQ(runs.size(), 1u);
    // (40 + 45 + 50) / 3 = 45. The picture "####.#" drops the zero decimal but keeps the point,
    // hence "45.".
    EXPECT_EQ(runs[0], (PrintedRun{QPoint(0, 0), QStringLiteral("平均值为：45.")}));
    EXPECT_DOUBLE_EQ(form2.fontSize(), 24);
    EXPECT_EQ(form2.picture().size(), QSize(320, 240));
    EXPECT_TRUE(modal.prompts().empty());
    // The picture shows from the top-left corner, and the text is printed over it in black.
    const QImage shown = form2.image().convertToFormat(QImage::Format_RGB32);
    const QImage clouds = form2.picture().image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(312, 213));
    // The form is 312 x 213 and the picture 320 x 240. Equal pixels at the same coordinates, right
    // to the far corners, show that the picture is cropped, not scaled to fit. All four points lie
    // away from the text.
    for (QPoint away : {QPoint(311, 0), QPoint(311, 212), QPoint(0, 212), QPoint(150, 120)})
        EXPECT_EQ(shown.pixel(away), clouds.pixel(away)) << away.x() << ',' << away.y();
    // Counts pixels that are dark on the form but light in the picture at the same place. Those
    // can only come from the printed text, not from dark parts of the clouds.
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 250; ++x)
            inked += qGray(shown.pixel(x, y)) < 60 && qGray(clouds.pixel(x, y)) > 120 ? 1 : 0;
    EXPECT_GT(inked, 100);
}

TEST_F(MeanQuizForm, EmptyOrLetteredBoxesCountAsZero)
{
    struct Case {
        const char *first, *second, *third, *shown;
    };
    // A box counts as far as its text reads as a number. "abc" and "x46" give 0, so 0 + 45 + 46 =
    // 91 and 91 / 3 shows as 30.3. In the last row the blank is skipped and the letters end the
    // number: 451 + 10 + 20 = 481, and 481 / 3 shows as 160.3.
    const Case cases[] = {
        {"", "", "30", "平均值为：10."},
        {"abc", "45", "46", "平均值为：30.3"},
        {"45", "x46", "46", "平均值为：30.3"},
        {"45 1", "1e1", "20abc", "平均值为：160.3"},
    };
    for (const Case &c : cases) {
        setNumbers(form->Text1, QString::fromUtf8(c.first));
        setNumbers(form->Text2, QString::fromUtf8(c.second));
        setNumbers(form->Text3, QString::fromUtf8(c.third));
        click(form->Command1);
        EXPECT_EQ(printedOnForm2(), std::vector<QString>{QString::fromUtf8(c.shown)}) << c.first << c.second << c.third;
        EXPECT_FALSE(Program::hasEnded());
    }
}

TEST_F(MeanQuizForm, NextSumLeavesAShowingResultAlone)
{
    setNumbers(form->Text1, "45");
    setNumbers(form->Text2, "45");
    setNumbers(form->Text3, "46");
    setNumbers(form->Text4, "45.3");
    click(form->Command1);
    // Taken before Command2 is clicked, to prove that new numbers were drawn while Form2 goes on
    // showing 45.3, the average of the old ones (136 / 3).
    const QString numbers = form->Text1->text() + form->Text2->text() + form->Text3->text();
    click(form->Command2);
    EXPECT_TRUE(form->Text4->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->Text4);
    EXPECT_NE(form->Text1->text() + form->Text2->text() + form->Text3->text(), numbers);
    EXPECT_TRUE(instance<Form2>().isVisible());
    EXPECT_EQ(printedOnForm2(), std::vector<QString>{QStringLiteral("平均值为：45.3")});
    EXPECT_TRUE(form->Timer1->isEnabled());
}

TEST_F(MeanQuizForm, TimerHidesTheResultOnceAndStops)
{
    int hides = 0;
    click(form->Command1);
    Form2 &form2 = instance<Form2>();
    // Counts the hide events sent to Form2. A local class cannot use the test's local variables,
    // so it gets a pointer to the counter.
    struct HideCounter : QObject {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide)
                ++*count;
            // Returning false passes the event on, so the form still hides normally.
            return false;
        }
    } counter;
    counter.count = &hides;
    form2.installEventFilter(&counter);
    EXPECT_EQ(form->Timer1->interval(), 5000);
    EXPECT_TRUE(form->Timer1->isEnabled());

    // 4999 + 1 = 5000: the form must still be visible one millisecond before the interval ends and
    // hidden exactly at its end.
    clock.advance(4999);
    EXPECT_TRUE(form2.isVisible());
    clock.advance(1);
    EXPECT_FALSE(form2.isVisible());
    // Four more intervals pass. A timer still running would fire again, and although the form is
    // already hidden, isEnabled() below would show it.
    clock.advance(20000);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(form->Timer1->isEnabled());
    // The form is only hidden, not unloaded, so the next check can show the same object again.
    EXPECT_TRUE(form2Loaded());
    EXPECT_FALSE(Program::hasEnded());

    // "验证" again shows it again, redrawn from scratch.
    click(form->Command1);
    EXPECT_TRUE(form2.isVisible());
    EXPECT_EQ(printedOnForm2().size(), 1u);
    form2.removeEventFilter(&counter);
}

TEST_F(MeanQuizForm, SecondCheckStartsTheFiveSecondsAnew)
{
    // -1 means that the timer is not running.
    EXPECT_EQ(form->Timer1->remainingTime(), -1);
    click(form->Command1);
    clock.advance(300);
    EXPECT_EQ(form->Timer1->remainingTime(), 4700);
    // The second check comes after 300 ms with 4700 left. The timer must go back to the full 5000,
    // so the result disappears 5300 ms after the first check, not 5000.
    click(form->Command1);
    EXPECT_EQ(form->Timer1->remainingTime(), 5000);
    clock.advance(4999);
    EXPECT_TRUE(instance<Form2>().isVisible());
    clock.advance(1);
    EXPECT_FALSE(instance<Form2>().isVisible());
    EXPECT_EQ(form->Timer1->remainingTime(), -1);
}

TEST_F(MeanQuizForm, MissingOrUnreadablePictureLeavesThePlainFormAndAMessage)
{
    // Drive E: maps to a folder without the picture, then to one where it holds no picture.
    QTemporaryDir drive;
    // Redirects drive E: to an empty folder, so the first check finds no file at all. The second
    // finds a file of the right name whose content cannot be decoded.
    forms::runtimeSettings()->setValue(QStringLiteral("drives/E"), drive.path());
    click(form->Command1);
    ASSERT_TRUE(QDir(drive.path()).mkpath(QStringLiteral("coursework/第2章/可执行文件")));
    QFile broken(drive.filePath(QStringLiteral("coursework/第2章/可执行文件/Clouds.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes out the buffered bytes, so the click below reads the complete file.
    broken.close();
    click(form->Command1);
    // The redirection must go before the last check, which expects to find the real picture again.
    forms::runtimeSettings()->remove(QStringLiteral("drives/E"));

    // One message each time, naming the file; the result shows on the plain form, the timer runs.
    ASSERT_EQ(modal.prompts().size(), 2u);
    for (const Prompt &prompt : modal.prompts()) {
        EXPECT_TRUE(prompt.prompt.contains(QStringLiteral("e:\\coursework\\第2章\\可执行文件\\Clouds.jpg")))
            << prompt.prompt.toStdString();
        EXPECT_EQ(prompt.style, MsgBoxStyle::Exclamation);
    }
    // The two causes, a missing file and an unreadable one, must give different messages.
    EXPECT_NE(modal.prompts()[0].prompt, modal.prompts()[1].prompt);
    EXPECT_FALSE(Program::hasEnded());
    Form2 &form2 = instance<Form2>();
    EXPECT_TRUE(form2.isVisible());
    EXPECT_TRUE(form2.picture().isNull());
    EXPECT_EQ(printedOnForm2().size(), 1u);
    EXPECT_TRUE(form->Timer1->isEnabled());

    // With the picture back, the next check shows it again.
    modal.clear();
    click(form->Command1);
    EXPECT_TRUE(modal.prompts().empty());
    EXPECT_FALSE(form2.picture().isNull());
}

TEST_F(MeanQuizForm, AResultWhoseMessageOutlastsTheLastOneStillShowsForItsFiveSeconds)
{
    QTemporaryDir drive;
    forms::runtimeSettings()->setValue(QStringLiteral("drives/E"), drive.path());
    // The first check starts the timer; its own message goes to the fixture's modal.
    click(form->Command1);
    ASSERT_TRUE(form->Timer1->isEnabled());

    // The second check's message about the missing picture stays open past the first check's
    // five seconds.
    struct SlowReader : forms::testing::ScriptedModal {
        // Built after the fixture's modal, it receives the second check's message, as the count of
        // its prompts below confirms.
        TimerControl *timer = nullptr;
        forms::testing::TestClock *clock = nullptr;
        MsgBoxAnswer messageBox(const QString &prompt, MsgBoxStyle style, const QString &title) override
        {
            // Moves the clock 500 ms past the end of the running interval while the message is
            // open. If the timer has been stopped by then, remainingTime() is negative and the
            // clock stays put. Either way the result must be visible with its timer running
            // afterwards.
            if (timer->remainingTime() >= 0)
                clock->advance(timer->remainingTime() + 500);
            return ScriptedModal::messageBox(prompt, style, title);
        }
    } reader;
    reader.timer = form->Timer1;
    reader.clock = &clock;
    click(form->Command1);
    forms::runtimeSettings()->remove(QStringLiteral("drives/E"));

    ASSERT_EQ(reader.prompts().size(), 1u);
    EXPECT_TRUE(instance<Form2>().isVisible());
    EXPECT_EQ(printedOnForm2().size(), 1u);
    EXPECT_TRUE(form->Timer1->isEnabled());
}

TEST_F(MeanQuizForm, ClosingForm1EndsTheProgramWithForm2)
{
    click(form->Command1);
    ASSERT_TRUE(instance<Form2>().isVisible());
    form->close();
    EXPECT_TRUE(Program::hasEnded());
    EXPECT_TRUE(Application::loadedForms().isEmpty());
}

TEST_F(MeanQuizForm, ClosingForm2LeavesForm1Running)
{
    click(form->Command1);
    instance<Form2>().close();
    EXPECT_FALSE(Program::hasEnded());
    EXPECT_TRUE(form->isVisible());
    // Form1 must still respond after Form2 was closed: its Command3 button ends the program.
    click(form->Command3);
    EXPECT_TRUE(Program::hasEnded());
}

// An icon file named like the cloud picture whose directory announces 65,535 images, every one
// the same small bitmap: refused at once with the reason, never decoded image by image.
TEST_F(MeanQuizForm, ACraftedIconInPlaceOfThePictureIsRefusedWithTheReason)
{
    QTemporaryDir drive;
    ASSERT_TRUE(QDir(drive.path()).mkpath(QStringLiteral("coursework/第2章/可执行文件")));
    constexpr int kEntries = 65535;
    // The bitmap follows the 6-byte icon header and the 16-byte directory entries: 6 + 16 * 65535
    // = 1048566. Every entry points to this one offset.
    const std::uint32_t bitmapAt = 6 + 16 * kEntries;
    QByteArray bitmap;
    QDataStream header(&bitmap, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::LittleEndian);
    // A 16 x 16 bitmap of 4 bits a pixel with its mask, all black.
    header << quint32(40) << qint32(16) << qint32(32) << quint16(1) << quint16(4) << quint32(0) << quint32(0)
           << qint32(0) << qint32(0) << quint32(16) << quint32(0);
    // 16 palette colours of 4 bytes, 16 rows of 8 bytes of pixels and 16 mask rows padded to 4
    // bytes: 64 + 128 + 64 = 256 bytes after the 40-byte header.
    bitmap.append(QByteArray(16 * 4 + 16 * 8 + 16 * 4, '\0'));
    QByteArray icon;
    QDataStream out(&icon, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The image count is a 16-bit field, so 65535 is the largest number that a directory can
    // announce.
    out << quint16(0) << quint16(1) << quint16(kEntries);
    for (int i = 0; i < kEntries; ++i)
        out << quint8(16) << quint8(16) << quint8(16) << quint8(0) << quint16(1) << quint16(4) << quint32(bitmap.size())
            << bitmapAt;
    // Appended to the array directly, because streaming a QByteArray through QDataStream would put
    // its length in front.
    icon.append(bitmap);
    QFile file(drive.filePath(QStringLiteral("coursework/第2章/可执行文件/Clouds.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(icon);
    file.close();
    forms::runtimeSettings()->setValue(QStringLiteral("drives/E"), drive.path());
    click(form->Command1);
    forms::runtimeSettings()->remove(QStringLiteral("drives/E"));

    ASSERT_EQ(modal.prompts().size(), 1u);
    const QString said = modal.prompts()[0].prompt;
    EXPECT_TRUE(said.contains(QStringLiteral("e:\\coursework\\第2章\\可执行文件\\Clouds.jpg"))) << said.toStdString();
    // The count in the message shows that the directory was the reason for the refusal, not just
    // an undecodable file.
    EXPECT_TRUE(said.contains(QStringLiteral("65535"))) << said.toStdString();
    EXPECT_TRUE(instance<Form2>().picture().isNull());
    EXPECT_EQ(printedOnForm2().size(), 1u);
}

// The numbers are drawn after a reseed from the clock: from the same place of the generator, two
// starts at different clock values show different numbers, and two at the same value the same.
TEST(Form1Reseed, EachStartDrawsFromTheClock)
{
    const auto shownAtClock = [](std::uint64_t now) {
        return forms::testing::shownWhenLoadedAtClock<Form1>(now, [](Form1 &form) { return form.Text1->text() + " " + form.Text2->text() + " " + form.Text3->text(); });
    };
    // Loading at 1000 twice must repeat the three numbers; only then does a difference at 2000
    // prove that the clock decides them.
    const QString first = shownAtClock(1000);
    EXPECT_EQ(shownAtClock(1000), first);
    EXPECT_NE(shownAtClock(2000), first);
}

} // namespace

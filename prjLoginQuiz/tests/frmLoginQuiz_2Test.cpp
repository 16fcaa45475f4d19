/*
 * Drives the addition quiz form with simulated clicks and typing, then checks its labels, focus
 * and message boxes. The fixture installs a counting clock, loads the password form and the quiz
 * form, and shows the latter, so every fixture test starts with a drawn sum. Most checks go
 * through answer(), after which the prompts recorded by the scripted modal are compared with
 * kRight or kWrong. The last test stands outside the fixture because it has to choose the clock
 * values itself.
 */
#include "frmLoginQuiz_1.h"
#include "frmLoginQuiz_2.h"

#include "testing/Driving.h"
#include "testing/Looks.h"
#include "testing/Reseed.h"
#include "testing/ScriptedModal.h"
#include "text/Random.h"

#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::Prompt;
using forms::testing::showAndWait;
using forms::testing::type;

const Prompt kRight{Prompt::MessageBox, QStringLiteral("恭喜答对了！"), MsgBoxStyle::OkOnly, QStringLiteral("验证")};
const Prompt kWrong{Prompt::MessageBox, QStringLiteral("对不起，答错了！"), MsgBoxStyle::OkOnly, QStringLiteral("验证")};

class QuizForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each reseed reads another clock value, so that every sum is a new draw.
        forms::setRandomClock([tick = std::uint64_t(1)]() mutable { return tick++; });
        // As the password form leaves it: loaded and hidden behind the quiz.
        instance<frmLoginQuiz_1>();
        // The clock has to be in place before this call, because the form draws its numbers while
        // it loads.
        quiz = &instance<frmLoginQuiz_2>();
        quiz->Show();
        showAndWait(quiz);
    }
    // Replaces the counting clock with an empty function, so that its counter does not run on into
    // the next test.
    void TearDown() override { forms::setRandomClock({}); }

    // toInt() gives 0 for text that is not a number, so a blank label would silently count as 0
    // here.
    int shownSum() const { return quiz->Label1->text().toInt() + quiz->Label2->text().toInt(); }

    // Typing adds to what the box already holds. A right answer stays in the box, so a test that
    // answers again must empty it first.
    void answer(const QString &text)
    {
        click(quiz->txtAnswer);
        type(quiz->txtAnswer, text);
        click(quiz->Command1);
    }

    // Built with the fixture, before SetUp() runs, so it is in place before a form is shown.
    forms::testing::ScriptedModal modal;
    frmLoginQuiz_2 *quiz = nullptr;
};

TEST_F(QuizForm, OpensWithASumAndTheFocusInTheAnswerBox)
{
    EXPECT_EQ(quiz->caption(), QStringLiteral("计算"));
    EXPECT_EQ(quiz->size(), QSize(284, 156));
    EXPECT_EQ(QApplication::focusWidget(), quiz->txtAnswer);
    EXPECT_EQ(quiz->Label4->text(), QStringLiteral("随机产生两个3位数"));
    EXPECT_EQ(quiz->Label3->text(), QStringLiteral("+"));
    EXPECT_EQ(quiz->Label5->text(), QStringLiteral("="));
    // The first digit excludes 0, so the pattern accepts exactly 100 to 999.
    for (const auto *label : {quiz->Label1, quiz->Label2})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9][0-9]$")).match(label->text()).hasMatch())
            << label->text().toStdString();
}

// The heading above and the "+" beside them leave the number boxes' borders whole.
TEST_F(QuizForm, BothNumbersStandInAWholeSingleLineBorder)
{
    for (forms::Label *label : {quiz->Label1, quiz->Label2})
        EXPECT_EQ(forms::testing::ringColour(forms::testing::shownImage(label)), toQColor(SystemColor::WindowFrame))
            << label->name().toStdString();
}

TEST_F(QuizForm, RightAnswerStaysAndCanBeJudgedAgain)
{
    const QString a = quiz->Label1->text();
    const QString b = quiz->Label2->text();
    const QString sum = QString::number(shownSum());
    answer(sum);
    // Clicks again without typing: the text left by the first check must be judged once more,
    // which gives two equal prompts.
    click(quiz->Command1);
    EXPECT_EQ(modal.prompts(), (std::vector<Prompt>{kRight, kRight}));
    EXPECT_EQ(quiz->txtAnswer->text(), sum);
    EXPECT_EQ(quiz->Label1->text(), a);
    EXPECT_EQ(quiz->Label2->text(), b);
}

TEST_F(QuizForm, AnswersAgainstAKnownSum)
{
    // 617 + 617 = 1234 replaces the random sum, so the answers below can be fixed strings.
    quiz->Label1->setCaption(QStringLiteral("617"));
    quiz->Label2->setCaption(QStringLiteral("617"));
    struct Case {
        const char *answer;
        bool right;
    };
    // Answers are compared as numbers, not as text: "01234" and "1234.0" equal 1234, while
    // "1234.5" must not be cut down to it. "12三4" must not pass by having its middle character
    // skipped.
    const Case cases[] = {{"01234", true}, {" 1234 ", true}, {"1234.0", true}, {"1234.5", false},
                          {"1235", false}, {"", false},      {"abc", false},   {"12三4", false}};
    for (const Case &c : cases) {
        modal.clear();
        // Without this, the "01234" kept from the first case would stand in front of the next
        // answer.
        quiz->txtAnswer->setText("");
        answer(QString::fromUtf8(c.answer));
        EXPECT_EQ(modal.prompts(), std::vector<Prompt>{c.right ? kRight : kWrong}) << c.answer;
        EXPECT_FALSE(Program::hasEnded()) << c.answer;
        EXPECT_EQ(quiz->txtAnswer->text(), c.right ? QString::fromUtf8(c.answer) : QString()) << c.answer;
        // A wrong answer gives the emptied box the focus for another try.
        if (!c.right) {
            EXPECT_EQ(QApplication::focusWidget(), quiz->txtAnswer) << c.answer;
        }
        EXPECT_EQ(quiz->Label1->text(), QStringLiteral("617"));
    }
}

TEST_F(QuizForm, SmallestAndLargestSums)
{
    // The limits of three-digit numbers: 100 + 100 = 200 and 999 + 999 = 1998.
    for (auto [number, sum] : {std::pair{"100", "200"}, std::pair{"999", "1998"}}) {
        quiz->Label1->setCaption(QString::fromUtf8(number));
        quiz->Label2->setCaption(QString::fromUtf8(number));
        modal.clear();
        quiz->txtAnswer->setText("");
        answer(QString::fromUtf8(sum));
        EXPECT_EQ(modal.prompts(), std::vector<Prompt>{kRight}) << sum;
    }
}

TEST_F(QuizForm, NextSumEmptiesTheAnswerBox)
{
    answer(QString::number(shownSum()));
    // Both numbers are joined in order, so a change in either one is enough to count as a new sum.
    const QString before = quiz->Label1->text() + "+" + quiz->Label2->text();
    click(quiz->cmdNext);
    EXPECT_TRUE(quiz->txtAnswer->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), quiz->txtAnswer);
    EXPECT_NE(quiz->Label1->text() + "+" + quiz->Label2->text(), before);
    // The new sum is judged as the old one was.
    modal.clear();
    answer(QString::number(shownSum()));
    EXPECT_EQ(modal.prompts(), std::vector<Prompt>{kRight});
}

TEST_F(QuizForm, ExitEndsTheProgramWithThePasswordForm)
{
    click(quiz->Command2);
    EXPECT_TRUE(Program::hasEnded());
    // The password form was loaded in SetUp(), so an empty list shows that it was unloaded too,
    // although it was hidden.
    EXPECT_TRUE(Application::loadedForms().isEmpty());
}

TEST_F(QuizForm, CloseBoxEndsTheProgramThoughThePasswordFormIsLoaded)
{
    quiz->close();
    EXPECT_TRUE(Program::hasEnded());
    EXPECT_TRUE(Application::loadedForms().isEmpty());
}

// The numbers are drawn after a reseed from the clock: from the same place of the generator, two
// starts at different clock values show different numbers, and two at the same value the same.
TEST(frmLoginQuiz_2Reseed, EachStartDrawsFromTheClock)
{
    const auto shownAtClock = [](std::uint64_t now) {
        return forms::testing::shownWhenLoadedAtClock<frmLoginQuiz_2>(now, [](frmLoginQuiz_2 &form) { return form.Label1->caption() + " " + form.Label2->caption(); });
    };
    // The value 1000 is used twice and 2000 once: equal clocks must repeat the numbers, and only
    // the changed clock may alter them.
    const QString first = shownAtClock(1000);
    EXPECT_EQ(shownAtClock(1000), first);
    EXPECT_NE(shownAtClock(2000), first);
}

} // namespace

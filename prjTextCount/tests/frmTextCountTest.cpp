// The text statistics form, driven as a user drives it: text typed or pasted into the box, and
// the menus opened and their items chosen with the mouse.
#include "frmTextCount.h"

#include "testing/Driving.h"
#include "testing/ScriptedModal.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class TextCount : public ::testing::Test {
protected:
    void SetUp() override { form = &forms::testing::startProgram<frmTextCount>(); }

    void retype(const QString &text)
    {
        form->Text1->setFocus();
        form->Text1->selectAll();
        forms::testing::pressKey(form->Text1, Qt::Key_Delete);
        forms::testing::type(form->Text1, text);
    }

    // Pastes the text in place of all there is.
    void paste(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        form->Text1->setFocus();
        form->Text1->selectAll();
        forms::testing::pressKey(form->Text1, Qt::Key_V, Qt::ControlModifier);
    }

    QString count(MenuItem *item)
    {
        forms::testing::chooseMenuItem(item->action());
        return form->Label1->caption();
    }

    forms::testing::ScriptedModal modal;
    frmTextCount *form = nullptr;
};

TEST_F(TextCount, TheClientAreaOfTheLayoutStandsBelowTheMenuBar)
{
    EXPECT_EQ(form->caption(), QStringLiteral("统计与转换"));
    QMenuBar *bar = form->menuBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(form->clientArea()->geometry(), QRect(0, bar->height(), 139, 95));
    EXPECT_EQ(form->size(), QSize(139, 95 + bar->height()));
    EXPECT_EQ(form->Text1->geometry(), QRect(8, 0, 121, 65));
    EXPECT_EQ(form->Label1->geometry(), QRect(16, 72, 113, 17));
    EXPECT_EQ(form->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->Label1->caption(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form->Text1);

    // The two menus in order, each with its items in order; no item has a shortcut.
    QStringList menus;
    for (QAction *menu : bar->actions()) {
        QStringList entry{menu->text()};
        for (QAction *item : menu->menu()->actions()) {
            entry << item->text();
            EXPECT_TRUE(item->shortcut().isEmpty());
            EXPECT_TRUE(item->isEnabled() && item->isVisible() && !item->isChecked());
        }
        menus << entry.join('|');
    }
    EXPECT_EQ(menus, (QStringList{"统计字数|总字数|数字数|小写数|大写数", "转换|大写转小写|小写转大写"}));
}

TEST_F(TextCount, EachCountShowsItsPrefixAndTheCount)
{
    struct Case {
        const char *typed;  // "\r" is the Enter key
        int total, digits, lower, upper;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"ab12CD", 6, 2, 2, 2},
        {"a\rb", 4, 0, 2, 0},  // a line break is two characters
        {"中文123", 5, 3, 0, 0},
        {"１２ａＢ", 4, 0, 0, 0},  // full-width digits and letters count only in the total
    };
    for (const Case &c : cases) {
        retype(QString::fromUtf8(c.typed));
        EXPECT_EQ(count(form->mnuTotal), "总字符数为：" + QString::number(c.total)) << c.typed;
        EXPECT_EQ(count(form->mnuNum), "数字字符总数为：" + QString::number(c.digits)) << c.typed;
        EXPECT_EQ(count(form->mnuLow), "小写字母总数为：" + QString::number(c.lower)) << c.typed;
        EXPECT_EQ(count(form->mnuCap), "大写字母总数为：" + QString::number(c.upper)) << c.typed;
    }
}

TEST_F(TextCount, ALineBreakIsCarriageReturnAndLineFeedAndACharacterBeyondU_FFFFCountsTwo)
{
    retype("a\rb");
    EXPECT_EQ(form->Text1->text(), QStringLiteral("a\r\nb"));
    paste(QStringLiteral("😀x\r\n©"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("😀x\r\n©"));
    EXPECT_EQ(count(form->mnuTotal), QStringLiteral("总字符数为：6"));
    // Neither half of the pair nor the copyright sign is in the code page: none counts as a letter.
    EXPECT_EQ(count(form->mnuLow), QStringLiteral("小写字母总数为：1"));
}

TEST_F(TextCount, ConversionsChangeTheTextAndLeaveTheCountShown)
{
    retype("Ab1中");
    EXPECT_EQ(count(form->mnuCap), QStringLiteral("大写字母总数为：1"));
    forms::testing::chooseMenuItem(form->mnuToLow->action());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("ab1中"));
    forms::testing::chooseMenuItem(form->mnuToCap->action());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("AB1中"));
    EXPECT_EQ(form->Label1->caption(), QStringLiteral("大写字母总数为：1"));
}

TEST_F(TextCount, ConversionsLeaveEveryCharacterWithoutACaseAsItWas)
{
    // No-break spaces and line separators come with text pasted from web pages.
    paste(QStringLiteral("Ab\u00A0C\u2028d\r\nE"));
    EXPECT_EQ(count(form->mnuTotal), QStringLiteral("总字符数为：9"));
    forms::testing::chooseMenuItem(form->mnuToLow->action());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("ab\u00A0c\u2028d\r\ne"));
    forms::testing::chooseMenuItem(form->mnuToCap->action());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("AB\u00A0C\u2028D\r\nE"));
}

TEST_F(TextCount, APastedTextOfAnyLengthShowsItsTrueCounts)
{
    // More than a 16-bit counter holds, of each class.
    paste(QString(40000, '7') + QString(70000, 'x') + QString(33000, 'Q'));
    EXPECT_EQ(count(form->mnuTotal), QStringLiteral("总字符数为：143000"));
    EXPECT_EQ(count(form->mnuNum), QStringLiteral("数字字符总数为：40000"));
    EXPECT_EQ(count(form->mnuLow), QStringLiteral("小写字母总数为：70000"));
    EXPECT_EQ(count(form->mnuCap), QStringLiteral("大写字母总数为：33000"));
}

} // namespace

namespace {

// Shift+Enter starts a new line as Enter does: a line break is CR LF, two characters.
TEST_F(TextCount, ShiftEnterBreaksTheLineAsEnterDoes)
{
    form->Text1->setFocus();
    forms::testing::keyboardType(QStringLiteral("a"));
    forms::testing::keyboardPress(Qt::Key_Return, Qt::ShiftModifier);
    forms::testing::keyboardType(QStringLiteral("b"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(count(form->mnuTotal), QStringLiteral("总字符数为：4"));
}

// The menu bar opens from the keyboard, with the focus in the text box: Alt alone, or F10. Its
// list then takes the arrow keys and Enter.
TEST_F(TextCount, TheMenuBarOpensFromTheKeyboard)
{
    form->Text1->setFocus();
    forms::testing::keyboardType(QStringLiteral("ab1"));
    for (const bool alt : {true, false}) {
        ASSERT_EQ(QApplication::focusWidget(), form->Text1);
        if (alt)
            forms::testing::keyboardTap(Qt::Key_Alt, Qt::AltModifier);
        else
            forms::testing::keyboardPress(Qt::Key_F10);
        auto *list = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(list, nullptr) << (alt ? "Alt" : "F10");
        EXPECT_EQ(list->title(), QStringLiteral("统计字数"));
        // The third item, "小写数".
        for (int i = 0; i < 3; ++i)
            forms::testing::keyboardPress(Qt::Key_Down);
        forms::testing::keyboardPress(Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(form->Label1->caption(), QStringLiteral("小写字母总数为：2"));
        form->Label1->setCaption(QString());
    }
    // Alt held for another key opens nothing.
    QTest::sendKeyEvent(QTest::Press, QGuiApplication::focusWindow(), Qt::Key_Alt, QString(), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), Qt::Key_X, QStringLiteral("x"), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, QGuiApplication::focusWindow(), Qt::Key_Alt, QString(), Qt::NoModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A count of five digits shows whole in the label one line high, which keeps its place and the
// form its size: each digit shows in the label's pixels.
TEST_F(TextCount, AFiveDigitCountShowsWhole)
{
    const QRect place = form->Label1->geometry();
    const QSize size = form->size();
    paste(QString(12345, QLatin1Char('a')));
    EXPECT_EQ(count(form->mnuLow), QStringLiteral("小写字母总数为：12345"));
    const QImage shown = form->Label1->grab().toImage();
    // Nothing is cut off at the label's bottom edge, where a wrapped second line would be.
    const QColor background = form->Label1->palette().color(QPalette::Window);
    for (int x = 0; x < shown.width(); ++x)
        ASSERT_EQ(shown.pixelColor(x, shown.height() - 1), background) << "a line cut at the bottom, at x = " << x;
    for (const char *other : {"小写字母总数为：02345", "小写字母总数为：12346", "小写字母总数为："}) {
        form->Label1->setCaption(QString::fromUtf8(other));
        EXPECT_NE(form->Label1->grab().toImage(), shown) << other << " looks the same as 12345";
    }
    // A caption that fits is drawn as ever.
    form->Label1->setCaption(QStringLiteral("总字符数为：7"));
    EXPECT_NE(form->Label1->grab().toImage(), shown);
    EXPECT_EQ(form->Label1->geometry(), place);
    EXPECT_EQ(form->size(), size);
}

} // namespace

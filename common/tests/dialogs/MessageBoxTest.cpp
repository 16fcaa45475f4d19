// The toolkit's message box as the seam shows it: its buttons, its prompt, its size.
#include "dialogs/Modal.h"
#include "testing/Driving.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;

namespace {

// The real message box, answered by clicking its buttons as a user would.
TEST(MessageBox, ShowsChineseButtonsAndReturnsTheAnswerClicked)
{
    struct Case {
        MsgBoxStyle style;
        QStringList buttons;
        QString click;
        MsgBoxAnswer answer;
    };
    const Case cases[] = {
        {MsgBoxStyle::YesNo + MsgBoxStyle::Question, {"是(&Y)", "否(&N)"}, "是(&Y)", MsgBoxAnswer::Yes},
        {MsgBoxStyle::YesNo + MsgBoxStyle::Question, {"是(&Y)", "否(&N)"}, "否(&N)", MsgBoxAnswer::No},
        {MsgBoxStyle::Exclamation, {"确定"}, "确定", MsgBoxAnswer::Ok},
    };
    for (const Case &c : cases) {
        QStringList shown;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox *box = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *shownBox = qobject_cast<QMessageBox *>(top); shownBox && shownBox->isVisible())
                    box = shownBox;
            if (!box)
                return;
            poll.stop();
            title = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton *button : box->buttons())
                shown << button->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == c.click)
                    button->click();
        });
        poll.start();
        EXPECT_EQ(msgBox(QStringLiteral("确实要调动吗？"), c.style, QStringLiteral("提示")), c.answer);
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(title, QStringLiteral("提示"));
        EXPECT_EQ(icon, msgBoxIcon(c.style) == MsgBoxStyle::Question ? QMessageBox::Question : QMessageBox::Warning);
    }
}

// Once the real message box is up, lets the user act on it.
void whenMessageBoxShows(std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start();
}

// What a reader of the screen is told the box says: the prompt's label as assistive tools see it.
QString whatAssistiveToolsRead(QMessageBox *box)
{
    for (QLabel *label : box->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    return {};
}

// A prompt that quotes what the user typed shows it as typed, even where it reads like markup.
TEST(MessageBox, ShowsThePromptAsWritten)
{
    for (const QString &prompt : {QStringLiteral("没有名为'<b>王五</b>'的职工！"), QStringLiteral("没有名为'&lt;王五'的职工！")}) {
        QString read;
        whenMessageBoxShows([&](QMessageBox *box) {
            read = whatAssistiveToolsRead(box);
            box->buttons().constFirst()->click();
        });
        msgBox(prompt, MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        EXPECT_EQ(read.toStdString(), prompt.toStdString());
    }
}

// A prompt far longer than the screen (a megabyte pasted as a name) keeps the box and its button
// on the screen, and assistive tools still read the whole prompt.
TEST(MessageBox, ALongPromptStaysWithinTheScreen)
{
    const QString name = QStringLiteral("很长的名字 ").repeated(1 << 17);
    const QString prompts[] = {
        QStringLiteral("没有名为'%1'的职工！").arg(name),
        QStringLiteral("一行\n").repeated(3000),
        QString(200000, QLatin1Char('x')),
        QStringLiteral("没有名为'%1'的职工！").arg(QString(300, QLatin1Char('y'))),  // short, but one unbroken word
    };
    for (const QString &prompt : prompts) {
        QRect box;
        QRect button;
        QRect screen;
        QString read;
        QString shown;
        whenMessageBoxShows([&](QMessageBox *shownBox) {
            box = shownBox->frameGeometry();
            QAbstractButton *ok = shownBox->buttons().constFirst();
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            screen = shownBox->screen()->availableGeometry();
            read = whatAssistiveToolsRead(shownBox);
            shown = shownBox->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text().remove(QChar(0x200B));
            ok->click();
        });
        msgBox(prompt, MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        SCOPED_TRACE(prompt.left(20).toStdString());
        EXPECT_TRUE(screen.contains(box)) << box.width() << " x " << box.height() << " at " << box.x() << ", " << box.y()
                                          << " on a screen of " << screen.width() << " x " << screen.height();
        EXPECT_TRUE(screen.contains(button));
        EXPECT_TRUE(read == prompt) << "assistive tools read " << read.size() << " of " << prompt.size() << " characters";
        // What is shown begins and ends as the prompt does.
        EXPECT_TRUE(shown.startsWith(prompt.left(10)) && shown.endsWith(prompt.right(10))) << shown.left(40).toStdString();
    }
}

} // namespace

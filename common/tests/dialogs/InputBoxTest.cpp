#include "dialogs/Modal.h"
#include "testing/Driving.h"

#include <QAccessible>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace drive = forms::testing;

namespace {

// What the user saw in the input box.
struct Seen {
    QString prompt;
    QString title;
    QString text;
    bool modal = false;
};

// Once the real input box is up, notes what it shows and lets the user act on it.
void whenInputBoxShows(Seen &seen, std::function<void(QInputDialog *)> act)
{
    // On the heap because it must outlive this function; it deletes itself once the box is found.
    // The caller's seen is captured by reference and has to live until then.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, act] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before act runs, so events handled during act cannot start it a second time.
        poll->stop();
        poll->deleteLater();
        // Noted before act types anything, so text is what the box opened with.
        seen = {dialog->labelText(), dialog->windowTitle(), dialog->textValue(), dialog->isModal()};
        act(dialog);
    });
    poll->start(5);
}

QPushButton *buttonOf(QInputDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST(InputBox, ShowsPromptAndTitleWithNoDefaultTextAndReturnsWhatWasTyped)
{
    Seen seen;
    whenInputBoxShows(seen, [](QInputDialog *dialog) {
        drive::type(dialog->findChild<QLineEdit *>(), "国");
        drive::click(buttonOf(dialog, "确定"));
    });
    const QString text = forms::inputBox("显示图形", "请输入一个字符");
    EXPECT_EQ(text, "国");
    EXPECT_EQ(seen.prompt, "显示图形");
    EXPECT_EQ(seen.title, "请输入一个字符");
    EXPECT_EQ(seen.text, "");
    EXPECT_TRUE(seen.modal);
}

TEST(InputBox, CancelOrEscapeGiveEmptyText)
{
    for (const bool escape : {false, true}) {
        Seen seen;
        whenInputBoxShows(seen, [escape](QInputDialog *dialog) {
            // Text is typed first, so an empty result shows that cancelling discards it.
            drive::type(dialog->findChild<QLineEdit *>(), "abc");
            if (escape)
                drive::pressKey(dialog, Qt::Key_Escape);
            else
                drive::click(buttonOf(dialog, "取消"));
        });
        const QString text = forms::inputBox("prompt");
        EXPECT_TRUE(text.isEmpty()) << escape;
        // No title given: the program's title.
        EXPECT_EQ(seen.title, "tests");
    }
}

// A screen reader joins a line's runs of text attributes: the input box's line is read as the
// runtime reads every single-line box, its whole text one run, even in a program (here, this test's
// own process) that has shown no form before it.
TEST(InputBox, ItsLineIsReadAsOneRunBeforeAnyForm)
{
    Seen seen;
    std::vector<std::pair<int, int>> runs;
    int characters = -1;
    whenInputBoxShows(seen, [&](QInputDialog *dialog) {
        auto *line = dialog->findChild<QLineEdit *>();
        drive::type(line, "方晓岚");
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(line))
            if (QAccessibleTextInterface *text = accessible->textInterface()) {
                characters = text->characterCount();
                for (int offset = 0; offset <= characters; ++offset) {
                    std::pair<int, int> run;
                    text->attributes(offset, &run.first, &run.second);
                    runs.push_back(run);
                }
            }
        drive::click(buttonOf(dialog, "确定"));
    });
    EXPECT_EQ(forms::inputBox("prompt"), "方晓岚");
    EXPECT_EQ(characters, 3);
    const std::vector<std::pair<int, int>> whole(4, {0, 3});
    EXPECT_EQ(runs, whole);
}

} // namespace

#include "dialogs/Modal.h"
#include "testing/Driving.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

namespace drive = forms::testing;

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
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, act] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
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

// A desktop whose theme puts icons on dialog buttons, as most Linux desktops do.
class IconsOnDialogButtons : public QProxyStyle {
public:
    IconsOnDialogButtons() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *answer) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// Every kind of box carries the same plain buttons: Chinese texts, no icons, whatever the user's
// locale (the build also runs this under LANG=C and en_US) and desktop.
TEST(StandardDialogs, ButtonsAreChineseTextsWithoutIcons)
{
    QApplication::setStyle(new IconsOnDialogButtons);
    struct Button {
        QString text;
        bool icon;
        bool operator==(const Button &) const = default;
    };
    std::vector<Button> seen;
    auto record = [&seen](QWidget *dialog) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isVisible())
                seen.push_back({button->text(), !button->icon().isNull()});
    };
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        record(dialog);
        if (auto *input = qobject_cast<QInputDialog *>(dialog))
            input->reject();
        else
            qobject_cast<QDialog *>(dialog)->done(0);
    });
    poll.start();
    forms::inputBox(QStringLiteral("请输入"));
    forms::msgBox(QStringLiteral("确实要调动吗？"), forms::MsgBoxStyle::YesNo + forms::MsgBoxStyle::Question);
    forms::msgBox(QStringLiteral("提示"), forms::MsgBoxStyle::OkCancel);
    forms::modalSeam().saveFileDialog({.title = QStringLiteral("保存成绩文件"), .folder = QDir::tempPath(), .filter = QStringLiteral("*.dat|*.dat")});
    const std::vector<Button> expected = {
        {"确定", false}, {"取消", false}, {"是(&Y)", false}, {"否(&N)", false}, {"确定", false}, {"取消", false},
        {"保存", false}, {"取消", false},
    };
    EXPECT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < std::min(seen.size(), expected.size()); ++i) {
        EXPECT_EQ(seen[i].text, expected[i].text) << i;
        EXPECT_EQ(seen[i].icon, expected[i].icon) << seen[i].text.toStdString();
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
}

} // namespace

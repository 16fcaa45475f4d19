// The standard dialogs' buttons: Chinese texts, without the icons a style would add.
#include "dialogs/Modal.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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

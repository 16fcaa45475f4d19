// The toolkit's save dialog, answered by typing into it.
#include "dialogs/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// The toolkit's own dialog, answered by typing names into it: a name with a double quote, which
// the toolkit would cut down to a piece of itself, is refused, and the dialog stays open.
TEST(SaveFileDialog, SavesUnderTheNameAsTypedOrRefusesIt)
{
    QTemporaryDir folder;
    QStringList typed{QStringLiteral("成绩\"2班\".dat"), QStringLiteral("\"scores.dat\"")};
    QStringList refusals;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            refusals << box->text();
            box->buttons().constFirst()->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !typed.isEmpty()) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(typed.takeFirst());
            // Pressed once this tick is over: the refusal is a modal box of its own.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        }
    });
    poll.start();
    const auto chosen = modalSeam().saveFileDialog({"保存文件", folder.path(), "", "*.dat|*.dat", true});
    poll.stop();
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("scores.dat")));
    EXPECT_EQ(refusals, QStringList{QStringLiteral("文件名不能含有双引号：\n成绩\"2班\".dat")});
}

// The toolkit's own dialog asks before a chosen file that is there already is replaced, where the
// request says so: "否" leaves the dialog open, "是" chooses the file.
TEST(SaveFileDialog, AsksBeforeReplacingAnExistingFileWhenTheRequestSaysSo)
{
    QTemporaryDir folder;
    QFile existing(folder.filePath(QStringLiteral("scores.dat")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    for (const bool confirm : {true, false}) {
        QStringList typed(confirm ? 2 : 1, QStringLiteral("scores.dat"));
        std::vector<QMessageBox::StandardButton> answers{QMessageBox::No, QMessageBox::Yes};
        QStringList asked;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && !answers.empty()) {
                asked << box->text();
                QAbstractButton *answer = box->button(answers.front());
                answers.erase(answers.begin());
                ASSERT_NE(answer, nullptr) << box->text().toStdString();
                answer->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !typed.isEmpty()) {
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                edit->setText(typed.takeFirst());
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            }
        });
        poll.start();
        const auto chosen = modalSeam().saveFileDialog({"保存文件", folder.path(), "", "*.dat|*.dat", confirm});
        poll.stop();
        EXPECT_EQ(chosen, existing.fileName()) << confirm;
        EXPECT_EQ(asked.size(), confirm ? 2 : 0) << asked.join(QLatin1Char('|')).toStdString();
        for (const QString &question : asked)
            EXPECT_TRUE(question.contains(QStringLiteral("scores.dat"))) << question.toStdString();
    }
}

} // namespace

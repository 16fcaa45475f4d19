// The toolkit's save dialog, answered by typing into it.
#include "dialogs/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// The toolkit's own dialog, answered by typing names into it and answering the boxes it shows.
TEST(SaveFileDialog, SavesUnderTheNameAsTypedRefusesAQuoteAndAsksBeforeReplacingWhereTold)
{
    struct Case {
        const char *what;
        bool exists;           // scores.dat is there before
        bool overwritePrompt;  // the request asks before a file is replaced
        QStringList typed;     // a name each time the dialog is up
        // To the boxes it shows, in turn; NoButton for a box's one button.
        std::vector<QMessageBox::StandardButton> answers;
        QStringList told;      // what each box says (a part of it)
    };
    const Case cases[] = {
        // A name with a double quote, which the toolkit would cut down to a piece of itself, is
        // refused and the dialog stays open; a name between quotes is the name.
        {"a quote in the name",
         false,
         true,
         {QStringLiteral("成绩\"2班\".dat"), QStringLiteral("\"scores.dat\"")},
         {QMessageBox::NoButton},
         {QStringLiteral("文件名不能含有双引号：\n成绩\"2班\".dat")}},
        // "否" leaves the dialog open, "是" chooses the file.
        {"replacing, asked",
         true,
         true,
         {QStringLiteral("scores.dat"), QStringLiteral("scores.dat")},
         {QMessageBox::No, QMessageBox::Yes},
         {QStringLiteral("scores.dat"), QStringLiteral("scores.dat")}},
        {"replacing, not asked", true, false, {QStringLiteral("scores.dat")}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString scores = folder.filePath(QStringLiteral("scores.dat"));
        if (c.exists) {
            QFile existing(scores);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        }
        QStringList typed = c.typed;
        std::vector<QMessageBox::StandardButton> answers = c.answers;
        QStringList told;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && !answers.empty()) {
                told << box->text();
                QAbstractButton *answer = answers.front() == QMessageBox::NoButton ? box->buttons().value(0)
                                                                                    : box->button(answers.front());
                answers.erase(answers.begin());
                ASSERT_NE(answer, nullptr) << box->text().toStdString();
                answer->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !typed.isEmpty()) {
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                edit->setText(typed.takeFirst());
                // Pressed once this tick is over: what it shows is a modal box of its own.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            }
        });
        poll.start();
        const auto chosen = modalSeam().saveFileDialog({"保存文件", folder.path(), "", "*.dat|*.dat", c.overwritePrompt});
        poll.stop();
        EXPECT_EQ(chosen, scores);
        ASSERT_EQ(told.size(), c.told.size()) << told.join(QLatin1Char('|')).toStdString();
        for (qsizetype i = 0; i < told.size(); ++i)
            EXPECT_TRUE(told[i].contains(c.told[i])) << told[i].toStdString();
        EXPECT_TRUE(typed.isEmpty());
    }
}

} // namespace

// The list box, the menu bar and its items, and the save-file dialog component, each on a form
// of the test's own.
#include "core/RuntimeError.h"
#include "core/Settings.h"
#include "forms/CommonDialog.h"
#include "forms/Form.h"
#include "forms/ListBox.h"
#include "forms/MenuItem.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace forms;
namespace drive = forms::testing;

const Layout kListForm{{"frmList", formRow, 0, 0, 3000, 3000, "list"},
                       {{"lstNames", kind<ListBox>, 150, 150, 1500, 1500, "", {.tabIndex = 0}}}};

TEST(ListBox, EntriesStayInTheOrderAddedAndAClickChoosesOne)
{
    Form form(kListForm);
    drive::showAndWait(&form);
    auto *list = form.control<ListBox>("lstNames");
    int clicks = 0;
    QObject::connect(list, &ListBox::Click, [&] { ++clicks; });
    for (const char *name : {"王五", "Bob", "alice", "Anna"})
        list->addItem(QString::fromUtf8(name));
    ASSERT_EQ(list->listCount(), 4);
    EXPECT_EQ(list->list(0), QStringLiteral("王五"));
    EXPECT_EQ(list->list(3), QStringLiteral("Anna"));
    EXPECT_EQ(list->listIndex(), -1);

    drive::click(list->viewport(), list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(list->listIndex(), 2);
    EXPECT_EQ(clicks, 1);
    drive::pressKey(list, Qt::Key_Down);
    EXPECT_EQ(list->listIndex(), 3);
    EXPECT_EQ(clicks, 2);
    list->setListIndex(0);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(list->selectedItems().size(), 1);
    try {
        list->setListIndex(4);
        ADD_FAILURE() << "chose past the end";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 380);
    }

    // A disabled list chooses nothing.
    list->setEnabled(false);
    drive::click(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->listIndex(), 0);
    EXPECT_EQ(clicks, 3);
}

const Layout kMenuForm{{"frmMenu", formRow, 0, 0, 3000, 1500, "menu"},
                       {{"mnuFile", kind<MenuItem>, 0, 0, 0, 0, "文件"},
                        {"mnuOpen", kind<MenuItem>, 0, 0, 0, 0, "打开", {.container = "mnuFile"}},
                        {"mnuQuit", kind<MenuItem>, 0, 0, 0, 0, "退出", {.enabled = false, .container = "mnuFile"}},
                        {"mnuHelp", kind<MenuItem>, 0, 0, 0, 0, "帮助"}}};

TEST(Menus, RowsWithoutAContainerAreTheBarsMenusAndTheirItemsRaiseClickWhenChosen)
{
    Form form(kMenuForm);
    drive::showAndWait(&form);
    QStringList menus;
    for (QAction *menu : form.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"文件", "帮助"}));

    auto *open = form.control<MenuItem>("mnuOpen");
    auto *quit = form.control<MenuItem>("mnuQuit");
    int opened = 0, quitted = 0;
    QObject::connect(open, &MenuItem::Click, [&] { ++opened; });
    QObject::connect(quit, &MenuItem::Click, [&] { ++quitted; });
    drive::chooseMenuItem(open->action());
    EXPECT_EQ(opened, 1);
    // A disabled item raises nothing; enabled again, it does.
    drive::chooseMenuItem(quit->action());
    EXPECT_EQ(quitted, 0);
    quit->setEnabled(true);
    drive::chooseMenuItem(quit->action());
    EXPECT_EQ(quitted, 1);
    EXPECT_EQ(form.control<MenuItem>("mnuFile")->widget(), nullptr);
}

const Layout kDialogForm{{"frmDialog", formRow, 0, 0, 3000, 1500, "dialog"},
                         {{"dlgSave", kind<CommonDialog>, 0, 0, 0, 0, ""}}};

TEST(CommonDialog, CancelKeepsTheFileNameAndRaisesOnlyWithCancelError)
{
    QTemporaryDir driveD;
    runtimeSettings()->setValue(QStringLiteral("drives/D"), driveD.path());
    drive::ScriptedModal modal;
    Form form(kDialogForm);
    auto *dialog = form.control<CommonDialog>("dlgSave");
    dialog->setInitDir("d:\\");
    dialog->setFlags(0);

    modal.cancelFileDialog();
    dialog->setAction(CommonDialog::kShowSave);  // no CancelError: Cancel returns
    EXPECT_EQ(dialog->fileName(), QString());
    EXPECT_EQ(modal.saveFileRequests().back().folder, QDir::cleanPath(driveD.path()));
    EXPECT_FALSE(modal.saveFileRequests().back().confirmOverwrite);

    const QString chosen = driveD.filePath(QStringLiteral("sub/x.dat"));
    modal.chooseFile(chosen);
    dialog->setAction(CommonDialog::kShowSave);
    EXPECT_EQ(dialog->fileName(), chosen);

    dialog->setCancelError(true);
    modal.cancelFileDialog();
    try {
        dialog->setAction(CommonDialog::kShowSave);
        ADD_FAILURE() << "Cancel returned";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 32755);
    }
    // Offered again, in its own folder.
    EXPECT_EQ(modal.saveFileRequests().back().fileName, chosen);
    EXPECT_EQ(modal.saveFileRequests().back().folder, driveD.filePath(QStringLiteral("sub")));
    EXPECT_EQ(dialog->fileName(), chosen);
    EXPECT_THROW(dialog->setAction(1), RuntimeError);
    runtimeSettings()->remove(QStringLiteral("drives/D"));
}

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

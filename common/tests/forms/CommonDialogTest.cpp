// The save-file dialog component, on a form of the test's own.
#include "core/RuntimeError.h"
#include "core/Settings.h"
#include "forms/kinds/CommonDialog.h"
#include "forms/hosting/Form.h"
#include "testing/ScriptedModal.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;
namespace drive = forms::testing;

namespace {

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

    // The answer is scripted before the action, because setAction shows the dialog and comes back
    // only once it is answered.
    modal.cancelFileDialog();
    dialog->setAction(CommonDialog::kShowSave);  // no CancelError: Cancel returns
    EXPECT_EQ(dialog->fileName(), QString());
    EXPECT_EQ(modal.saveFileRequests().back().folder, QDir::cleanPath(driveD.path()));
    EXPECT_FALSE(modal.saveFileRequests().back().confirmOverwrite);

    // Neither the folder sub nor the file exists: choosing only hands back a name.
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
    // The folder of the chosen file now wins over InitDir, which still says d:\. The second Cancel
    // leaves that file name as it was.
    EXPECT_EQ(modal.saveFileRequests().back().folder, driveD.filePath(QStringLiteral("sub")));
    EXPECT_EQ(dialog->fileName(), chosen);
    EXPECT_THROW(dialog->setAction(1), RuntimeError);
    runtimeSettings()->remove(QStringLiteral("drives/D"));
}

} // namespace

#include "forms/kinds/CommonDialog.h"

#include "core/RuntimeError.h"
#include "dialogs/Modal.h"
#include "files/DriveMap.h"

#include <QFileInfo>
#include <QWidget>

namespace forms {

CommonDialog::CommonDialog(const ControlRow &row, QWidget *parent) : QObject(parent), Control(row)
{
    setObjectName(row.name);
}

void CommonDialog::setAction(int action)
{
    if (action != kShowSave)
        throw Error::invalidPropertyValue();
    showSave();
}

void CommonDialog::showSave()
{
    SaveFileRequest request;
    request.title = mDialogTitle.isEmpty() ? QStringLiteral("另存为") : mDialogTitle;
    const QFileInfo chosenBefore(mFileName);
    request.folder = chosenBefore.isAbsolute() ? chosenBefore.path() : DriveMap::resolve(mInitDir);
    request.fileName = mFileName;
    request.filter = mFilter;
    request.confirmOverwrite = (mFlags & kOverwritePrompt) != 0;
    const std::optional<QString> chosen = modalSeam().saveFileDialog(request);
    if (!chosen) {
        if (mCancelError)
            throw Error::cancelled();
        return;
    }
    mFileName = *chosen;
}

} // namespace forms

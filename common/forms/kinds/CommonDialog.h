#pragma once

#include "forms/kinds/Control.h"

#include <QObject>

namespace forms {

// The common dialog component, for the save-file dialog. It has no widget: setting Action shows
// the dialog through the modal seam. Its members are set in the order a program sets them.
class CommonDialog : public QObject, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "CommonDialog";

    // What Action shows.
    static constexpr int kShowSave = 2;
    // Flags: ask before an existing file is chosen for overwriting.
    static constexpr int kOverwritePrompt = 2;

    CommonDialog(const ControlRow &row, QWidget *parent);

    // Cancel in the dialog raises "cancel was selected" (32755) instead of returning.
    void setCancelError(bool cancelError) { mCancelError = cancelError; }
    void setDialogTitle(const QString &title) { mDialogTitle = title; }
    // The folder the dialog opens in while FileName holds no folder: a drive-letter path,
    // resolved through the drive map.
    void setInitDir(const QString &fixedPath) { mInitDir = fixedPath; }
    // File types as "description|pattern" pairs.
    void setFilter(const QString &filter) { mFilter = filter; }
    void setFlags(int flags) { mFlags = flags; }
    // 2 shows the modal save-file dialog and returns once the user has closed it; other values
    // raise "invalid property value" (380).
    void setAction(int action);
    // The full local path chosen last; offered again the next time, the dialog then opening in
    // its folder.
    QString fileName() const { return mFileName; }
    void setFileName(const QString &fileName) { mFileName = fileName; }

private:
    void showSave();

    bool mCancelError = false;
    QString mDialogTitle;
    QString mInitDir;
    QString mFilter;
    int mFlags = 0;
    QString mFileName;
};

} // namespace forms

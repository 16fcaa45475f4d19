#pragma once

#include "com/Result.h"

#include <QString>

class QWidget;

namespace forms {
class Form;
}

namespace com {

// Places a control on a form as a host does, on the form's UI thread: resolves the ProgID
// through the user's registration store, loads the library file that the class is registered
// with, asks its DllGetClassObject for the class factory, creates an instance and embeds its
// widget at Left, Top (twips) in the form's client area. The form holds the instance: it is
// released when the form goes, or soon after the host deletes the control's widget. Any failure is a result code and
// leaves the form as it was. Libraries stay loaded for the life of the process: code of theirs may
// still be referenced by objects the host keeps.
HRESULT placeControl(forms::Form *form, const QString &progId, int left, int top, QWidget **control = nullptr);

// Calls DllRegisterServer of a library file, as a registration tool does.
HRESULT registerLibrary(const QString &libraryPath);

} // namespace com

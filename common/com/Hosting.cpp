#include "com/Hosting.h"

#include "com/Interfaces.h"
#include "com/RegistrationStore.h"
#include "forms/hosting/Form.h"
#include "forms/basics/Twips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <dlfcn.h>

namespace com {

namespace {

// Holds a placed instance for its form: released when the form (its parent) goes, or once the
// host has deleted the control's widget. Either way the widget is gone by then, so the release
// only ends the instance.
class ControlSite : public QObject {
public:
    ControlSite(IFormsControl *control, QWidget *placed, QObject *form)
        : QObject(form), mControl(control)
    {
        connect(placed, &QObject::destroyed, this, &QObject::deleteLater);
    }
    ~ControlSite() override { mControl->lpVtbl->Release(mControl); }

private:
    IFormsControl *mControl;
};

HRESULT loadLibrary(const QString &path, void **handle)
{
    static QHash<QString, void *> loaded;
    if (void *known = loaded.value(path)) {
        *handle = known;
        return S_OK;
    }
    // The loader looks for a name without a folder in the system's library folders, not where the
    // check below looks: only a full path names the file that is checked and loaded.
    if (QFileInfo(path).isRelative() || !QFileInfo(path).isFile())
        return CO_E_DLLNOTFOUND;
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return CO_E_ERRORINDLL;
    loaded.insert(path, library);
    *handle = library;
    return S_OK;
}

template <class Function>
HRESULT exported(const QString &path, const char *name, Function *function)
{
    void *library = nullptr;
    if (const HRESULT result = loadLibrary(path, &library); failed(result))
        return result;
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function ? S_OK : CO_E_ERRORINDLL;
}

HRESULT callExport(const QString &path, const char *name)
{
    DllRegisterServerFunction function = nullptr;
    if (const HRESULT result = exported(path, name, &function); failed(result))
        return result;
    return function();
}

} // namespace

HRESULT placeControl(forms::Form *form, const QString &progId, int left, int top, QWidget **control)
{
    if (control)
        *control = nullptr;
    if (!form)
        return E_POINTER;
    if (!QCoreApplication::instance() || QThread::currentThread() != form->thread())
        return RPC_E_WRONG_THREAD;

    const RegistrationStore store;
    CLSID classId;
    RegisteredClass registered;
    if (const HRESULT result = store.classOfProgId(progId, &classId); failed(result))
        return result;
    if (const HRESULT result = store.findClass(classId, &registered); failed(result))
        return result;
    // The host embeds on its UI thread, so only classes that live on their creator's thread fit.
    if (registered.threadingModel.compare(QLatin1String("Apartment"), Qt::CaseInsensitive) != 0)
        return REGDB_E_CLASSNOTREG;

    DllGetClassObjectFunction getClassObject = nullptr;
    if (const HRESULT result = exported(registered.serverPath, "DllGetClassObject", &getClassObject); failed(result))
        return result;
    void *object = nullptr;
    if (const HRESULT result = getClassObject(&classId, &IID_IClassFactory, &object); failed(result))
        return result;
    // A library may claim success and give nothing.
    if (!object)
        return E_UNEXPECTED;
    auto *factory = static_cast<IClassFactory *>(object);
    object = nullptr;
    const HRESULT created = factory->lpVtbl->CreateInstance(factory, nullptr, &IID_IFormsControl, &object);
    factory->lpVtbl->Release(factory);
    if (failed(created))
        return created;
    if (!object)
        return E_UNEXPECTED;
    auto *instance = static_cast<IFormsControl *>(object);
    void *widget = nullptr;
    if (const HRESULT result = instance->lpVtbl->GetWidget(instance, &widget); failed(result) || !widget) {
        instance->lpVtbl->Release(instance);
        return failed(result) ? result : E_UNEXPECTED;
    }
    auto *placed = static_cast<QWidget *>(widget);
    QWidget *client = form->clientArea();
    placed->setParent(client);
    placed->move(forms::twipsToPixels(left), forms::twipsToPixels(top));
    placed->show();
    // Made after the widget became the client area's child, so the form deletes the widget first.
    new ControlSite(instance, placed, client);
    if (control)
        *control = placed;
    return S_OK;
}

HRESULT registerLibrary(const QString &libraryPath) { return callExport(libraryPath, "DllRegisterServer"); }

HRESULT unregisterLibrary(const QString &libraryPath) { return callExport(libraryPath, "DllUnregisterServer"); }

} // namespace com

#include "com/Server.h"

#include "com/RegistrationStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <dlfcn.h>
#include <new>

namespace com {

namespace {

// What an interface pointer of our objects points at: the interface (its table pointer) followed
// by the object that implements it.
template <class Face, class Object>
struct Holder {
    Face face;
    Object *object;
};

template <class Object, class Face>
Object *owner(Face *face)
{
    return reinterpret_cast<Holder<Face, Object> *>(face)->object;
}

// The reference count of our objects; the last release deletes the object.
class ReferenceCounted {
public:
    ULONG addReference() { return ++mReferences; }
    ULONG dropReference()
    {
        const ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ReferenceCounted() = default;

private:
    std::atomic<ULONG> mReferences{0};
};

// Apartment threading: the control's widgets belong to the host's UI thread. A host without a
// widget application has no such thread, and making a widget there would abort the host.
HRESULT onUiThread()
{
    const auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application)
        return CO_E_NOTINITIALIZED;
    return QThread::currentThread() == application->thread() ? S_OK : RPC_E_WRONG_THREAD;
}

// One instance of the control: its widget, seen through IDispatch (also as IUnknown and as the
// class's dual default interface, which has no members of its own) and through IFormsControl.
class ControlObject : public ReferenceCounted {
public:
    ControlObject(const ControlLibrary &library, ServerCounts &counts, QWidget *widget)
        : mLibrary(library), mCounts(counts), mWidget(widget)
    {
        ++mCounts.objects;
    }

    static HRESULT create(const ControlLibrary &library, ServerCounts &counts, const IID &iid, void **object)
    {
        if (!supports(library, iid))
            return E_NOINTERFACE;
        QWidget *widget = library.createControl();
        if (!widget)
            return E_FAIL;
        // A host reads the placed control by the name its library gives it: the type library's
        // own description of itself.
        if (widget->accessibleName().isEmpty())
            widget->setAccessibleName(library.helpString.isEmpty() ? library.name : library.helpString);
        return (new ControlObject(library, counts, widget))->query(iid, object);
    }

private:
    ~ControlObject() override
    {
        // A widget that its host form has already deleted is gone; the timers die with it.
        if (mWidget) {
            if (succeeded(onUiThread()))
                delete mWidget.data();
            else
                mWidget->deleteLater();
        }
        --mCounts.objects;
    }

    static bool supports(const ControlLibrary &library, const IID &iid)
    {
        return iid == IID_IUnknown || iid == IID_IDispatch || iid == library.defaultInterface
            || iid == IID_IFormsControl;
    }

    HRESULT query(const IID &iid, void **object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IFormsControl)
            *object = &mControl.face;
        else if (supports(mLibrary, iid))
            *object = &mDispatch.face;
        else
            return E_NOINTERFACE;
        addReference();
        return S_OK;
    }

    template <class Face>
    static ControlObject *of(Face *face)
    {
        return owner<ControlObject>(face);
    }

    static HRESULT queryInterface(IDispatch *self, const IID *iid, void **object)
    {
        return iid ? of(self)->query(*iid, object) : E_INVALIDARG;
    }
    static ULONG addRef(IDispatch *self) { return of(self)->addReference(); }
    static ULONG release(IDispatch *self) { return of(self)->dropReference(); }
    static HRESULT getTypeInfoCount(IDispatch *, UINT *count)
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    static HRESULT getTypeInfo(IDispatch *, UINT, LCID, ITypeInfo **info)
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    static HRESULT getIDsOfNames(IDispatch *, const IID *, OLECHAR **, UINT count, LCID, DISPID *ids)
    {
        // The control answers no names of its own.
        if (!ids && count > 0)
            return E_POINTER;
        for (UINT i = 0; i < count; ++i)
            ids[i] = -1;
        return DISP_E_UNKNOWNNAME;
    }
    static HRESULT invoke(IDispatch *, DISPID, const IID *, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                          UINT *)
    {
        return DISP_E_MEMBERNOTFOUND;
    }

    static HRESULT controlQueryInterface(IFormsControl *self, const IID *iid, void **object)
    {
        return iid ? of(self)->query(*iid, object) : E_INVALIDARG;
    }
    static ULONG controlAddRef(IFormsControl *self) { return of(self)->addReference(); }
    static ULONG controlRelease(IFormsControl *self) { return of(self)->dropReference(); }
    static HRESULT getWidget(IFormsControl *self, void **widget)
    {
        if (!widget)
            return E_POINTER;
        *widget = nullptr;
        if (const HRESULT result = onUiThread(); failed(result))
            return result;
        ControlObject *object = of(self);
        if (!object->mWidget)
            return E_UNEXPECTED;
        *widget = object->mWidget.data();
        return S_OK;
    }

    static constexpr IDispatchVtbl kDispatch = {queryInterface, addRef,        release, getTypeInfoCount,
                                                getTypeInfo,    getIDsOfNames, invoke};
    static constexpr IFormsControlVtbl kControl = {controlQueryInterface, controlAddRef, controlRelease, getWidget};

    Holder<IDispatch, ControlObject> mDispatch{{&kDispatch}, this};
    Holder<IFormsControl, ControlObject> mControl{{&kControl}, this};
    const ControlLibrary &mLibrary;
    ServerCounts &mCounts;
    QPointer<QWidget> mWidget;
};

// The class factory of a library's control class. It counts as one of the library's objects while
// it lives: its CreateInstance calls into the library.
class ClassFactory : public ReferenceCounted {
public:
    ClassFactory(const ControlLibrary &library, ServerCounts &counts)
        : mLibrary(library), mCounts(counts)
    {
        ++mCounts.objects;
    }

    HRESULT query(const IID &iid, void **object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
            return E_NOINTERFACE;
        *object = &mFace.face;
        addReference();
        return S_OK;
    }

private:
    ~ClassFactory() override { --mCounts.objects; }

    static ClassFactory *of(IClassFactory *face) { return owner<ClassFactory>(face); }

    static HRESULT queryInterface(IClassFactory *self, const IID *iid, void **object)
    {
        return iid ? of(self)->query(*iid, object) : E_INVALIDARG;
    }
    static ULONG addRef(IClassFactory *self) { return of(self)->addReference(); }
    static ULONG release(IClassFactory *self) { return of(self)->dropReference(); }
    static HRESULT createInstance(IClassFactory *self, IUnknown *outer, const IID *iid, void **object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!iid)
            return E_INVALIDARG;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (const HRESULT result = onUiThread(); failed(result))
            return result;
        ClassFactory *factory = of(self);
        try {
            return ControlObject::create(factory->mLibrary, factory->mCounts, *iid, object);
        } catch (const std::bad_alloc &) {
            return E_OUTOFMEMORY;
        } catch (...) {
            // Nothing may unwind into the host.
            return E_FAIL;
        }
    }
    static HRESULT lockServer(IClassFactory *self, BOOL lock)
    {
        std::atomic<int> &locks = of(self)->mCounts.locks;
        if (lock) {
            ++locks;
            return S_OK;
        }
        // An unlock without its lock would let the library be unloaded under another host's lock.
        int held = locks.load();
        while (held > 0 && !locks.compare_exchange_weak(held, held - 1)) {
        }
        return held > 0 ? S_OK : E_UNEXPECTED;
    }

    static constexpr IClassFactoryVtbl kFactory = {queryInterface, addRef, release, createInstance, lockServer};

    Holder<IClassFactory, ClassFactory> mFace{{&kFactory}, this};
    const ControlLibrary &mLibrary;
    ServerCounts &mCounts;
};

} // namespace

QString fileHolding(const void *address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

HRESULT registerServer(const ControlLibrary &library)
{
    const QString file = fileHolding(&library);
    if (file.isEmpty())
        return SELFREG_E_CLASS;
    return RegistrationStore().add(library, file);
}

HRESULT unregisterServer(const ControlLibrary &library) { return RegistrationStore().remove(library); }

HRESULT getClassObject(const ControlLibrary &library, ServerCounts &counts, const CLSID *classId, const IID *iid,
                       void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!classId || !iid)
        return E_INVALIDARG;
    if (*classId != library.classId)
        return CLASS_E_CLASSNOTAVAILABLE;
    if (*iid != IID_IUnknown && *iid != IID_IClassFactory)
        return E_NOINTERFACE;
    try {
        auto *factory = new ClassFactory(library, counts);
        return factory->query(*iid, object);
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}

HRESULT canUnloadNow(const ServerCounts &counts)
{
    return counts.objects.load() == 0 && counts.locks.load() == 0 ? S_OK : S_FALSE;
}

} // namespace com

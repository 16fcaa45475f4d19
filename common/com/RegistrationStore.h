#pragma once

#include "com/ControlLibrary.h"
#include "com/Result.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace com {

// What a host needs to know of a registered class to create it.
struct RegisteredClass {
    CLSID classId;
    QString className;
    QString progId;
    QString serverPath;       // the library file
    QString threadingModel;   // "Apartment"
    GUID typeLibrary;
    QString version;          // of the type library, "1.0"
    bool isControl = false;
    std::uint32_t miscStatus = 0;
    QString toolboxBitmap;    // "<library file>, <bitmap resource id>"
};

// The per-user registration store: keys as the component model's registry names them
// ("CLSID\{...}\InprocServer32", "<ProgID>\CLSID", "TypeLib\{...}\1.0", "Interface\{...}"), each
// with named text values ("" the key's default value), in one JSON file in the user's configuration
// folder. Every change reads, changes and writes the whole file under a lock file, and the new file
// replaces the old by a rename, so concurrent registrations neither lose each other's keys nor
// leave a half-written store. Readers take no lock: they see the file before or after a change.
// A store that does not parse is never overwritten: changes and look-ups report it.
class RegistrationStore {
public:
    // "coursework/registry.json" in the user's configuration folder.
    static QString defaultPath();
    explicit RegistrationStore(QString path = defaultPath());

    const QString &path() const { return mPath; }

    // DllRegisterServer's and DllUnregisterServer's work: the library's keys, or their removal.
    HRESULT add(const ControlLibrary &library, const QString &serverPath);
    HRESULT remove(const ControlLibrary &library);

    // The class a ProgID names: CO_E_CLASSSTRING when it names none.
    HRESULT classOfProgId(const QString &progId, CLSID *classId) const;
    // A registered class with its server: REGDB_E_CLASSNOTREG when it is not (fully) registered.
    HRESULT findClass(const CLSID &classId, RegisteredClass *found) const;

    // One value; nothing when the key or the value is missing, or the store does not read.
    std::optional<QString> value(const QString &key, const QString &name = QString()) const;

private:
    struct Key {
        QString name;
        QJsonObject values;
        friend bool operator==(const Key &, const Key &) = default;
    };
    // Keys by their lower-case name: the registry's names match regardless of case.
    using Keys = QMap<QString, Key>;

    HRESULT read(Keys *keys) const;
    HRESULT write(const Keys &keys) const;
    HRESULT change(const std::function<void(Keys &)> &edit);

    QString mPath;
};

} // namespace com

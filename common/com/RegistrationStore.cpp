/*
 * Keeps a registry-like tree of keys as a flat map from lower-case full key name to values, loaded
 * from a JSON file for each operation; nothing is cached between calls. add() and remove() only
 * describe an edit and hand it to change(), which locks, reads, applies it and writes. The
 * look-ups call read() and search the resulting snapshot, so they see what other processes have
 * registered since the last call. Key names are built by the same small helpers for adding,
 * removing and finding, which keeps the three in step.
 */
#include "com/RegistrationStore.h"

#include "com/Interfaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace com {

namespace {

// read() demands exactly this version and the format text below, and write() stamps both. Changing
// either makes existing stores unreadable, and since change() reads first, registrations into them
// fail too.
constexpr int kFormatVersion = 1;
const QString kFormat = QStringLiteral("coursework component registry");
// Waiting this long for another process's change means that process is stuck.
constexpr int kLockTimeoutMs = 30000;

QString classKey(const CLSID &classId) { return QStringLiteral("CLSID\\") + guidToText(classId); }
// The version is part of the key, as in "TypeLib\{...}\1.0" for major 1 and minor 0, so remove()
// leaves other versions of the same type library alone.
QString typeLibraryKey(const ControlLibrary &library)
{
    return QStringLiteral("TypeLib\\%1\\%2.%3").arg(guidToText(library.typeLibrary)).arg(library.majorVersion)
        .arg(library.minorVersion);
}
QString interfaceKey(const IID &iid) { return QStringLiteral("Interface\\") + guidToText(iid); }

// The lock file beside the store, held with an exclusive lock of the file system: the system lets
// go of it when its process ends, however it ends, so no stale lock can block later changes.
class StoreLock {
public:
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and with it the
    // lock. A failed open leaves -1, which skips the wait and leaves the lock reported as not
    // held.
    explicit StoreLock(const QString &path)
        : mFile(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // The lock is tried without blocking so that the wait can end: 2 ms a round, about 15000
        // rounds before giving up. The lock belongs to the opened descriptor, so a second
        // StoreLock on the same path waits even within one process; an edit must therefore not
        // start another change.
        for (int waited = 0; mFile >= 0 && waited < kLockTimeoutMs;) {
            if (::flock(mFile, LOCK_EX | LOCK_NB) == 0) {
                mLocked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            QThread::msleep(2);
            waited += 2;
        }
    }
    ~StoreLock()
    {
        // Closing the descriptor releases the lock. The file itself stays: deleting it could leave
        // two processes holding locks on different files of the same name.
        if (mFile >= 0)
            ::close(mFile);
    }
    // A copy would close the same descriptor a second time.
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    bool isLocked() const { return mLocked; }

private:
    int mFile;
    bool mLocked = false;
};

// Both names must already be in lower case. The separator is part of the prefix so that "demo.box"
// covers "demo.box\clsid" but not its neighbour "demo.box2".
bool isAtOrBelow(const QString &key, const QString &top)
{
    return key == top || key.startsWith(top + QLatin1Char('\\'));
}

} // namespace

// The generic location does not depend on the application's name, so a registration tool and a
// host of the same user arrive at the same file.
QString RegistrationStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/coursework/registry.json");
}

RegistrationStore::RegistrationStore(QString path)
    : mPath(std::move(path))
{
}

// On failure the map may hold the entries read so far, so callers must drop it.
HRESULT RegistrationStore::read(Keys *keys) const
{
    keys->clear();
    const QFileInfo info(mPath);
    // No file yet means an empty store, which lets the first registration create it.
    if (!info.exists())
        return S_OK;
    // Opening a pipe or a device would wait for a writer, holding the host's UI thread and the
    // store's lock.
    if (!info.isFile())
        return REGDB_E_READREGDB;
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly))
        return REGDB_E_READREGDB;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // An empty file does not parse either, so it is an error and not an empty store.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return REGDB_E_READREGDB;
    const QJsonObject root = document.object();
    // A missing or non-numeric version converts to 0 and so fails the comparison.
    if (root.value(QStringLiteral("format")).toString() != kFormat
        || root.value(QStringLiteral("version")).toInt() != kFormatVersion
        || !root.value(QStringLiteral("keys")).isObject())
        return REGDB_E_READREGDB;
    const QJsonObject stored = root.value(QStringLiteral("keys")).toObject();
    for (auto key = stored.begin(); key != stored.end(); ++key) {
        if (!key.value().isObject())
            return REGDB_E_READREGDB;
        const QJsonObject values = key.value().toObject();
        // One value that is not text rejects the whole store; later code can then use toString()
        // without mistaking another type for an empty text.
        for (const QJsonValue &value : values)
            if (!value.isString())
                return REGDB_E_READREGDB;
        // The map key is folded for look-up while the entry keeps the spelling for write(). Names
        // that differ only in case become one entry, the last one read.
        keys->insert(key.key().toLower(), {key.key(), values});
    }
    return S_OK;
}

// Called from change() with the lock held.
HRESULT RegistrationStore::write(const Keys &keys) const
{
    QJsonObject stored;
    for (const Key &key : keys)
        stored.insert(key.name, key.values);
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kFormatVersion},
                           {QStringLiteral("keys"), stored}};
    // QSaveFile writes a temporary file beside the store and renames it over the store on commit.
    QSaveFile file(mPath);
    if (!file.open(QIODevice::WriteOnly))
        return REGDB_E_WRITEREGDB;
    // The result of this write needs no check: QSaveFile remembers a failed write, and commit()
    // then returns false and leaves the store untouched.
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit() ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT RegistrationStore::change(const std::function<void(Keys &)> &edit)
{
    // The folder must exist first, because the lock file is created in it.
    if (!QDir().mkpath(QFileInfo(mPath).path()))
        return REGDB_E_WRITEREGDB;
    // Taken before the read and held until the function returns, so no other change can come
    // between reading and writing.
    const StoreLock lock(mPath + QStringLiteral(".lock"));
    if (!lock.isLocked())
        return REGDB_E_WRITEREGDB;
    Keys keys;
    if (const HRESULT result = read(&keys); failed(result))
        return result;
    const Keys before = keys;
    edit(keys);
    // A change that changes nothing (a host registering its library at every start) leaves the
    // file as it is: no write, no new file in its place.
    if (keys == before)
        return S_OK;
    return write(keys);
}

// Lists every key of the library first and inserts them in a single change, so readers never see
// half a registration. The locale is written in hexadecimal without padding: 0x0804 gives the key
// part "804".
HRESULT RegistrationStore::add(const ControlLibrary &library, const QString &serverPath)
{
    const QString clsid = classKey(library.classId);
    const QString libid = guidToText(library.typeLibrary);
    const QString version = QStringLiteral("%1.%2").arg(library.majorVersion).arg(library.minorVersion);
    const QString typeLib = typeLibraryKey(library);
    const QString marshaller = guidToText(CLSID_AutomationMarshaller);
    const std::initializer_list<std::pair<QString, QJsonObject>> added = {
        {clsid, {{"", library.className}}},
        {clsid + "\\InprocServer32", {{"", serverPath}, {"ThreadingModel", "Apartment"}}},
        {clsid + "\\ProgID", {{"", library.progId}}},
        {clsid + "\\Control", {}},
        {clsid + "\\MiscStatus", {{"", "0"}}},
        {clsid + "\\MiscStatus\\1", {{"", QString::number(library.miscStatus)}}},
        {clsid + "\\ToolboxBitmap32", {{"", QStringLiteral("%1, %2").arg(serverPath).arg(library.toolboxBitmap)}}},
        {clsid + "\\TypeLib", {{"", libid}}},
        {clsid + "\\Version", {{"", version}}},
        {library.progId, {{"", library.className}}},
        {library.progId + "\\CLSID", {{"", guidToText(library.classId)}}},
        {typeLib, {{"", library.helpString}}},
        // 2: a control library.
        {typeLib + "\\FLAGS", {{"", "2"}}},
        {typeLib + "\\HELPDIR", {{"", QFileInfo(serverPath).path()}}},
        // The type library is a resource of the library file itself.
        {QStringLiteral("%1\\%2\\elf").arg(typeLib).arg(library.locale, 0, 16), {{"", serverPath}}},
        {interfaceKey(library.defaultInterface), {{"", "_" + library.className}}},
        {interfaceKey(library.defaultInterface) + "\\ProxyStubClsid32", {{"", marshaller}}},
        {interfaceKey(library.defaultInterface) + "\\TypeLib", {{"", libid}, {"Version", version}}},
        {interfaceKey(library.sourceInterface), {{"", "__" + library.className}}},
        {interfaceKey(library.sourceInterface) + "\\ProxyStubClsid32", {{"", marshaller}}},
        {interfaceKey(library.sourceInterface) + "\\TypeLib", {{"", libid}, {"Version", version}}},
    };
    return change([&](Keys &keys) {
        // Inserting replaces an existing entry with all its values, so registering a moved library
        // again updates its paths.
        for (const auto &[name, values] : added)
            keys.insert(name.toLower(), {name, values});
    });
}

// Removes whole subtrees, including keys below them that add() did not write. A library that is
// not registered leaves the map unchanged, and the result is S_OK without a write.
HRESULT RegistrationStore::remove(const ControlLibrary &library)
{
    const QStringList tops = {classKey(library.classId).toLower(), library.progId.toLower(),
                              typeLibraryKey(library).toLower(), interfaceKey(library.defaultInterface).toLower(),
                              interfaceKey(library.sourceInterface).toLower()};
    return change([&](Keys &keys) {
        keys.removeIf([&](Keys::iterator entry) {
            return std::any_of(tops.begin(), tops.end(),
                               [&](const QString &top) { return isAtOrBelow(entry.key(), top); });
        });
    });
}

// Key names match regardless of case, but the value's name must match exactly.
std::optional<QString> RegistrationStore::value(const QString &key, const QString &name) const
{
    Keys keys;
    if (failed(read(&keys)))
        return std::nullopt;
    const auto found = keys.constFind(key.toLower());
    if (found == keys.constEnd() || !found->values.contains(name))
        return std::nullopt;
    return found->values.value(name).toString();
}

// The output is written only on success. An unreadable store is reported before the ProgID is
// looked at.
HRESULT RegistrationStore::classOfProgId(const QString &progId, CLSID *classId) const
{
    if (!classId)
        return E_POINTER;
    Keys keys;
    if (const HRESULT result = read(&keys); failed(result))
        return result;
    // A ProgID is a single key name: one with a separator would reach into another key.
    if (progId.isEmpty() || progId.contains(QLatin1Char('\\')))
        return CO_E_CLASSSTRING;
    const auto found = keys.constFind((progId + "\\CLSID").toLower());
    if (found == keys.constEnd())
        return CO_E_CLASSSTRING;
    const std::optional<GUID> guid = guidFromText(found->values.value("").toString());
    if (!guid)
        return CO_E_CLASSSTRING;
    *classId = *guid;
    return S_OK;
}

// All fields come from one read, so they belong to the same state of the store, and the output is
// assigned only once the entry is complete.
HRESULT RegistrationStore::findClass(const CLSID &classId, RegisteredClass *found) const
{
    if (!found)
        return E_POINTER;
    Keys keys;
    if (const HRESULT result = read(&keys); failed(result))
        return result;
    const QString clsid = classKey(classId);
    // A missing key or value reads as empty text, so only the class key and its server are
    // required; other absent fields stay empty, and miscStatus becomes 0.
    auto text = [&](const QString &key, const QString &name = QString()) {
        return keys.value(key.toLower()).values.value(name).toString();
    };
    const QString server = text(clsid + "\\InprocServer32");
    if (!keys.contains(clsid.toLower()) || server.isEmpty())
        return REGDB_E_CLASSNOTREG;
    RegisteredClass entry;
    entry.classId = classId;
    entry.className = text(clsid);
    entry.progId = text(clsid + "\\ProgID");
    entry.serverPath = server;
    entry.threadingModel = text(clsid + "\\InprocServer32", "ThreadingModel");
    entry.typeLibrary = guidFromText(text(clsid + "\\TypeLib")).value_or(GUID{});
    entry.version = text(clsid + "\\Version");
    entry.isControl = keys.contains((clsid + "\\Control").toLower());
    entry.miscStatus = text(clsid + "\\MiscStatus\\1").toUInt();
    entry.toolboxBitmap = text(clsid + "\\ToolboxBitmap32");
    *found = entry;
    return S_OK;
}

} // namespace com

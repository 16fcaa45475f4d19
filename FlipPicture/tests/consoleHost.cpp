// consoleHost LIBRARY [--core]: a host without widgets asks the library for an instance and prints
// the result code in hex; with --core it has a non-widget toolkit application, else none at all.
#include "com/Interfaces.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    std::unique_ptr<QCoreApplication> application;
    if (argc == 3 && std::strcmp(argv[2], "--core") == 0)
        application = std::make_unique<QCoreApplication>(argc, argv);
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto getClassObject = library ? reinterpret_cast<com::DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"))
                                  : nullptr;
    if (!getClassObject)
        return 3;
    const com::CLSID classId{0x298D85C8, 0x5090, 0x4C77, {0xA7, 0xD6, 0xAC, 0x61, 0xB8, 0x44, 0xBC, 0xAC}};
    void *object = nullptr;
    if (com::failed(getClassObject(&classId, &com::IID_IClassFactory, &object)))
        return 4;
    auto *factory = static_cast<com::IClassFactory *>(object);
    const com::HRESULT result = factory->lpVtbl->CreateInstance(factory, nullptr, &com::IID_IUnknown, &object);
    factory->lpVtbl->Release(factory);
    std::printf("%08X\n", unsigned(result));
    return 0;
}

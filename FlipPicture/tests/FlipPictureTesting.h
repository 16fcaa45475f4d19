#pragma once

#include "com/Interfaces.h"

#include <QString>
#include <dlfcn.h>
#include <gtest/gtest.h>

// The library file as a host sees it: loaded by its path, its four exports looked up by name.
struct FlipPictureExports {
    FlipPictureExports()
    {
        handle = dlopen(FLIP_PICTURE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            ADD_FAILURE() << dlerror();
        registerServer = reinterpret_cast<com::DllRegisterServerFunction>(find("DllRegisterServer"));
        unregisterServer = reinterpret_cast<com::DllUnregisterServerFunction>(find("DllUnregisterServer"));
        getClassObject = reinterpret_cast<com::DllGetClassObjectFunction>(find("DllGetClassObject"));
        canUnloadNow = reinterpret_cast<com::DllCanUnloadNowFunction>(find("DllCanUnloadNow"));
    }
    // The library stays loaded, as hosts keep it: its objects may outlive a test's handle.

    void *find(const char *name) const
    {
        void *symbol = handle ? dlsym(handle, name) : nullptr;
        if (!symbol)
            ADD_FAILURE() << "no export " << name;
        return symbol;
    }

    void *handle = nullptr;
    com::DllRegisterServerFunction registerServer = nullptr;
    com::DllUnregisterServerFunction unregisterServer = nullptr;
    com::DllGetClassObjectFunction getClassObject = nullptr;
    com::DllCanUnloadNowFunction canUnloadNow = nullptr;
};

// A test with FlipPicture registered in the tests' own store for its length.
class RegisteredFlipPicture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(exports.registerServer(), com::S_OK); }
    void TearDown() override { EXPECT_EQ(exports.unregisterServer(), com::S_OK); }

    FlipPictureExports exports;
};

inline const QString kProgId = QStringLiteral("FlipPicture.UserControl1");

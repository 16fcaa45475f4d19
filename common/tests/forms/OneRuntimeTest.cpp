// One runtime per process: a library loaded into the process links the same runtime, so it sees
// the program's state as the host sets it, and the other way round.
#include "forms/hosting/Application.h"

#include <QApplication>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

class LoadedLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_LOCAL, as a host loads a control library: nothing of it is shared by name.
        mHandle = dlopen(FORMS_RUNTIME_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mHandle, nullptr) << dlerror();
    }
    void TearDown() override
    {
        if (mHandle)
            dlclose(mHandle);
    }

    template <class F>
    F *entry(const char *name)
    {
        auto *found = reinterpret_cast<F *>(dlsym(mHandle, name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void *mHandle = nullptr;
};

TEST_F(LoadedLibrary, SeesTheHostEndTheProgramAndTheHostSeesItsEnd)
{
    auto *hasEnded = entry<bool()>("probeProgramHasEnded");
    auto *endProgram = entry<void()>("probeEndProgram");
    ASSERT_TRUE(hasEnded && endProgram);

    EXPECT_FALSE(hasEnded());
    forms::Program::end();
    EXPECT_TRUE(hasEnded());

    forms::Application::resetForTesting();
    EXPECT_FALSE(hasEnded());
    endProgram();
    EXPECT_TRUE(forms::Program::hasEnded());
}

TEST_F(LoadedLibrary, AttachesToTheHostsToolkitApplication)
{
    auto *attaches = entry<bool(const QApplication *, const char16_t *)>("probeAttachesToTheHost");
    ASSERT_TRUE(attaches);
    const QString title = forms::Program::title();
    EXPECT_TRUE(attaches(qApp, reinterpret_cast<const char16_t *>(title.utf16())));
    // The library's runtime is gone again; the host's application and title stay.
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(forms::Program::title(), title);
    EXPECT_FALSE(forms::Program::hasEnded());
}

} // namespace

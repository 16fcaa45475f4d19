// The library's four exports: each passes its call to the runtime with the library's registration
// data.
#include "Identity.h"
#include "UserControl1.h"
#include "com/Server.h"

namespace {

QWidget *createUserControl1() { return new UserControl1(nullptr); }

const com::ControlLibrary &library()
{
    static const com::ControlLibrary registration = [] {
        com::ControlLibrary identity = flipPictureIdentity();
        identity.createControl = &createUserControl1;
        return identity;
    }();
    return registration;
}

} // namespace

COM_CONTROL_LIBRARY_EXPORTS(library)

// A control library of the runtime's own tests, loaded as a host loads one: its four exports pass
// their calls to the runtime, as a deliverable's exports do.
#include "ComTestLibrary.h"
#include "com/Server.h"

namespace {

const com::ControlLibrary &library()
{
    static const com::ControlLibrary registration = comTestLibrary(kExportedTestLibrary);
    return registration;
}

} // namespace

COM_CONTROL_LIBRARY_EXPORTS(library)

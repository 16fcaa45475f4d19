#pragma once

#include "com/TypeLibrary.h"

namespace com {

// The type library of a control library: its dual default interface and its dispatch source
// interface, both from IDispatch of the standard automation library, and the control class.
TypeLibrary typeLibraryOf(const ControlLibrary &library);

// The library in the layout that the runtime's reader reads (com/TypeLibrary.h).
QByteArray typeLibraryBytes(const TypeLibrary &library);

} // namespace com

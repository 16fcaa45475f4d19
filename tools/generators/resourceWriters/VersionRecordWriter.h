#pragma once

#include "com/VersionRecord.h"

namespace com {

// The record every deliverable carries: the suite's version (1.0.0.0, "1.00"), its name as product and internal
// name, the name with the extension ("exe" or "ocx") as original file name; a control library
// also marks itself as self-registering.
VersionRecord deliverableVersionRecord(const QString &name, const QString &extension);

// The version resource of the record, as the runtime's reader reads it (com/VersionRecord.h).
QByteArray versionResourceBytes(const VersionRecord &record);

} // namespace com

#pragma once

#include "com/Resources.h"

namespace com {

// The resources in the layout of a compiled resource file, as the runtime's reader reads them
// (com/Resources.h).
QByteArray resourceFileBytes(const std::vector<Resource> &resources);

// A bitmap resource holds a bitmap file without its 14-byte file header.
std::optional<QByteArray> bitmapResourceOf(const QByteArray &bitmapFile);

} // namespace com

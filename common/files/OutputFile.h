#pragma once

#include <QByteArray>
#include <QString>

namespace forms {

// Sequential output files, named by file number as the programs name their open files.
//
// A failed save never costs the old file. What is written goes to a new file beside the target;
// closing replaces the target with it in one step, once every byte is written and flushed. Where
// a new file would lose something of the target (its owner or group, another name it has as a
// hard link) or the folder takes no new file, the target itself is written instead, at the
// close, from what was collected: room for the whole new content is reserved first (and the
// process's file size limit checked), so a full disk fails before an old byte changes, and the
// file is cut to its new length only once the last byte is flushed. A file given up before the
// close leaves the target as it was in either case. Ending the program closes every open file.

// Opens a local path for output. "file already open" (55) for a number in use; "path not
// found" (76) where the folder does not exist; "path/file access error" (75) where the file or
// its folder may not be written (a file without any write permission counts as write-protected
// for every user), and for anything but a regular file: a folder, a device, a pipe, a link that
// leads round in a loop.
void openForOutput(int fileNumber, const QString &path);

// Appends bytes to an open file. "bad file number" (52) for a number not open; "disk full" (61,
// also for the file size limit) or "device I/O error" (57) when the bytes cannot be written,
// after which the file is given up.
void writeBytes(int fileNumber, const QByteArray &bytes);

// Replaces the target with what was written (or writes it in place) and frees the number. A
// failure gives up the file and raises "disk full" (61: no room, or beyond the file size limit)
// or "device I/O error" (57); the target keeps what it held, unless the disk failed in the midst
// of writing in place.
void closeFile(int fileNumber);

// Frees the number and leaves the target as it was (the error blocks' close).
// Nothing for a number not open.
void abandonFile(int fileNumber);

bool isFileOpen(int fileNumber);

} // namespace forms

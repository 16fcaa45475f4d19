#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace forms::jetReader {

// Where a reading's messages go (the protocol of data/JetProtocol.h).
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void message(char tag, std::string_view payload) = 0;
};

// Reads the Jet 3 or Jet 4 file held in `data` with mdbtools' libmdb: the names of its user
// tables, then the rows of the table named `table` (none when it is null). Returns 0, or the
// protocol's exit code for a file that is no Jet file, damaged, or over the reading's budget.
// With `watchdog`, a timer ends the process once libmdb has read far more pages than the file
// holds (it can loop inside one call on a damaged file).
// `betweenRows`, where given, runs every few thousand rows. Without `table`, `namedIn` may name a
// text: the first table whose name it holds (ASCII letters in either case) is read.
int readJetFile(const void *data, std::size_t size, const char *table, MessageSink &out, bool watchdog,
                const std::function<void()> &betweenRows = {}, const char *namedIn = nullptr);

} // namespace forms::jetReader

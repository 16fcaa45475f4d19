// jetReader [TABLE]: reads the Jet database file open on standard input and writes, on standard
// output, the names of its user tables and then the columns and rows of TABLE, in the messages of
// data/JetProtocol.h. The Jet provider starts it for every reading, so that libmdb, which a
// damaged file can make loop or crash, runs in a process of its own within its budgets: pages
// visited, processor time and memory, and (kept by the provider) waiting time and output. Its exit code says why it stopped.
#include "data/JetProtocol.h"
#include "data/jetReader/JetFileReading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace forms::jetProtocol;

namespace {

class PipeWriter : public forms::jetReader::MessageSink {
public:
    ~PipeWriter() override { flush(); }

    void message(char tag, std::string_view payload) override
    {
        mBuffer += tag;
        const auto length = static_cast<std::uint32_t>(payload.size());
        mBuffer.append(reinterpret_cast<const char *>(&length), 4);
        mBuffer += payload;
        // Small writes: the provider's first rows arrive before the table is read.
        if (mBuffer.size() >= 1 << 14)
            flush();
    }

    void flush()
    {
        const char *data = mBuffer.data();
        std::size_t left = mBuffer.size();
        while (left) {
            const ssize_t written = ::write(STDOUT_FILENO, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            // The provider stopped reading: nothing more is wanted.
            if (written <= 0)
                _exit(0);
            data += written;
            left -= std::size_t(written);
        }
        mBuffer.clear();
    }

private:
    std::string mBuffer;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2)
        return Usage;
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return NotJet;
    const std::size_t size = std::size_t(info.st_size);
#if !defined(__SANITIZE_ADDRESS__)
    // The memory budget: the file's mapping and what libmdb needs beside it; a damaged file that
    // makes it allocate without end fails its allocation instead of taking the machine's memory.
    const rlim_t budget = rlim_t(size) + (rlim_t(512) << 20);
    const rlimit memory{budget, budget};
    setrlimit(RLIMIT_AS, &memory);
#endif
    // The processor budget: a second, and a second more for each megabyte. A sound file reads far
    // faster; a damaged one can keep libmdb busy without reading pages.
    const rlim_t seconds = 1 + rlim_t(size >> 20);
    const rlimit processor{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &processor);
    // libmdb reports trouble on standard error; the provider has its own message for it.
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    void *mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped == MAP_FAILED)
        return Damaged;
    PipeWriter out;
    // The pages read so far leave the reader's memory as it goes: libmdb copies each page it reads,
    // and a page read again comes back from the file. The reader's memory stays flat in the file's size.
    const auto forgetPages = [mapped, size] { madvise(mapped, size, MADV_DONTNEED); };
    const int exit = forms::jetReader::readJetFile(mapped, size, argc == 2 ? argv[1] : nullptr, out, true, forgetPages);
    if (exit == 0)
        out.flush();
    return exit;
}

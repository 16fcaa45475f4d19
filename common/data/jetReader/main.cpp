// jetReader [--named-in TEXT] [--] [TABLE]: reads the Jet database file open on standard input and writes, on standard
// output, the names of its user tables and then the columns and rows of TABLE, in the messages of
// data/JetProtocol.h. The Jet provider starts it for every reading, so that libmdb, which a
// damaged file can make loop or crash, runs in a process of its own within its budgets: pages
// visited, processor time and memory, and (kept by the provider) waiting time and output. Its exit code says why it stopped.
#include "data/JetProtocol.h"
#include "data/jetReader/JetFileReading.h"

#include <cerrno>
#include <cstdio>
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

// What it answers like every program of the suite: --help, --version, and an unknown option.
int answerOption(const char *option)
{
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
        std::fputs("用法：jetReader [选项] [--] [表名]\n"
                   "读取标准输入上打开的 Jet 数据库文件，在标准输出上写出它的用户表名，以及所给表的列和行；由收入查询的数据提供程序启动。\n"
                   "\n"
                   "选项：\n"
                   "  -h, --help     显示本帮助并退出。\n"
                   "  -v, --version  显示程序名称和版本并退出。\n"
                   "  --named-in 文本  不给表名时，读出文本中出现的第一个表。\n"
                   "\n"
                   "参数：\n"
                   "  表名  要读出其行的表；不给时只写出表名。\n",
                   stdout);
        return 0;
    }
    if (std::strcmp(option, "--version") == 0 || std::strcmp(option, "-v") == 0) {
        std::printf("jetReader %d.%d.%d\n", FORMS_VERSION_MAJOR, FORMS_VERSION_MINOR, FORMS_VERSION_PATCH);
        return 0;
    }
    std::fprintf(stderr, "jetReader: 未知选项 %s；用 --help 查看用法\n", option);
    return 2;
}

int main(int argc, char **argv)
{
    int first = 1;
    const char *namedIn = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--named-in") == 0) {
        namedIn = argv[2];
        first = 3;
    }
    if (argc > first && argv[first][0] == '-') {
        if (std::strcmp(argv[first], "--") != 0)
            return answerOption(argv[first]);
        ++first;
    }
    if (argc - first > 1)
        return Usage;
    const char *table = argc > first ? argv[first] : nullptr;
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
    const int exit = forms::jetReader::readJetFile(mapped, size, table, out, true, forgetPages, table ? nullptr : namedIn);
    out.flush();
    // Ends here, without the exit handlers: what libmdb leaves allocated goes with the process.
    _exit(exit);
}

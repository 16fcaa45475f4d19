// The peak-memory probe, loaded (through LD_PRELOAD) into the processes that bench_payQueryProcesses
// starts: as a process ends, it appends its own name and peak memory (VmHWM, in KiB) to the file
// that PEAK_MEMORY_REPORT names. A child's ru_maxrss from wait4 would start at its parent's size.
#include "MeasuredChild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((destructor)) void reportPeak()
{
    const char *report = std::getenv("PEAK_MEMORY_REPORT");
    if (!report)
        return;
    const long peak = bench::ownPeakKiB();
    char name[256] = "?";
    if (const ssize_t n = readlink("/proc/self/exe", name, sizeof name - 1); n > 0)
        name[n] = '\0';
    const char *base = std::strrchr(name, '/');
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s %ld\n", base ? base + 1 : name, peak);
    const int fd = open(report, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (write(fd, line, std::size_t(length)) < 0) {
        }
        close(fd);
    }
}

} // namespace

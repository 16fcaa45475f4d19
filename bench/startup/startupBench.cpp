// Start-up to the first shown frame and peak memory, as whole processes: every program against
// the bare window. Each run starts the process afresh and waits for it to end at its first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct Run {
    double seconds;
    long peakKiB;
};

// Each program's runs paired with a run of the bare window taken right beside it, so that the
// ratios hold while the machine's speed drifts.
struct Pair {
    Run program;
    Run bare;
};

std::map<std::string, std::vector<Pair>> &pairs()
{
    static std::map<std::string, std::vector<Pair>> all;
    return all;
}

Run startOnce(const std::string &program)
{
    const std::string path = std::string(FIRST_FRAME_DIR) + "/" + program;
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(path.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return {-1, -1};
    // A program that never shows a frame is stopped after a while and counts as failed.
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return {-1, -1};
        }
        usleep(200);
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, -1};
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

void startUp(benchmark::State &state, const std::string &program)
{
    bool bareFirst = true;
    for (auto _ : state) {
        // The order alternates, so that neither side always runs on a warmer machine.
        const Run first = startOnce(bareFirst ? "firstFrame_bare" : program);
        const Run second = startOnce(bareFirst ? program : "firstFrame_bare");
        const Run &bare = bareFirst ? first : second;
        const Run &run = bareFirst ? second : first;
        bareFirst = !bareFirst;
        if (run.seconds < 0 || bare.seconds < 0) {
            state.SkipWithError(("could not start " + program).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["peak_KiB"] = double(run.peakKiB);
        state.counters["bare_ms"] = bare.seconds * 1e3;
        pairs()[program].push_back({run, bare});
    }
}

template <class T>
double median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> programs = {"firstFrame_prjStaffTransfer"};
    for (const std::string &program : programs)
        benchmark::RegisterBenchmark(("startup/" + program.substr(11)).c_str(), startUp, program)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nmedians over pairs of runs, each program against the bare window started beside it:\n");
    for (const std::string &program : programs) {
        std::vector<double> seconds, bareSeconds, timeRatios, memoryRatios;
        for (const Pair &pair : pairs()[program]) {
            seconds.push_back(pair.program.seconds);
            bareSeconds.push_back(pair.bare.seconds);
            timeRatios.push_back(pair.program.seconds / pair.bare.seconds);
            memoryRatios.push_back(double(pair.program.peakKiB) / double(pair.bare.peakKiB));
        }
        std::printf("%-20s %.1f ms against %.1f ms: start-up %.3fx, peak memory %.3fx of the bare window\n",
                    program.substr(11).c_str(), median(seconds) * 1e3, median(bareSeconds) * 1e3, median(timeRatios),
                    median(memoryRatios));
    }
    return 0;
}

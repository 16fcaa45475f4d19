#pragma once

// Measuring whole processes: a child started with a probe loaded into it, what it says on its
// standard output, and the peak memory a probe reads inside it (its own VmHWM: a child's
// ru_maxrss from wait4 starts at its parent's size). Header-only, so that the probes, which are
// libraries loaded into other programs, take it in as well.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

inline long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The calling process's peak memory (VmHWM) in KiB; -1 where the system does not say.
inline long ownPeakKiB()
{
    long peak = -1;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
                break;
        std::fclose(status);
    }
    return peak;
}

struct ChildRun {
    long long started = 0;  // the spawn, on the monotonic clock
    long long ended = 0;    // when it was seen to end
    std::string said;       // its standard output, where it was read
    bool succeeded = false; // it ended by itself with status 0, within the limit
};

// Starts the command with this process's environment in which every `NAME=value` of `settings`
// takes the place of the same name (the probe's LD_PRELOAD, the platform, the settings folder),
// its standard error thrown away and its standard output read or thrown away. A child still
// running after `limitSeconds` is killed and has not succeeded.
inline ChildRun runChild(const std::vector<std::string> &command, const std::vector<std::string> &settings,
                         bool readOutput, int limitSeconds)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string &setting : settings)
            replaced = replaced || std::strncmp(*e, setting.c_str(), setting.find('=') + 1) == 0;
        if (!replaced)
            env.emplace_back(*e);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    ChildRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (readOutput)
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    run.started = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    const long long deadline = run.started + limitSeconds * 1'000'000'000LL;
    const auto leftMs = [deadline] { return int(std::max(0LL, (deadline - monotonicNanoseconds()) / 1'000'000)); };
    bool killed = false;
    // Its output until it closes it, then its end: each waited for until the deadline.
    for (char buffer[256];;) {
        pollfd readable{out[0], POLLIN, 0};
        if (leftMs() == 0 || poll(&readable, 1, leftMs()) <= 0) {
            killed = kill(pid, SIGKILL) == 0;
            break;
        }
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        run.said.append(buffer, std::size_t(n));
    }
    close(out[0]);
    if (!killed) {
        const int ending = int(syscall(SYS_pidfd_open, pid, 0));
        pollfd ended{ending, POLLIN, 0};
        if (ending < 0 || poll(&ended, 1, leftMs()) <= 0)
            killed = kill(pid, SIGKILL) == 0;
        if (ending >= 0)
            close(ending);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.ended = monotonicNanoseconds();
    run.succeeded = !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace bench

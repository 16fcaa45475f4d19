// Start-up to the first shown frame and peak memory, as whole processes started afresh: every
// shipped program against two windows of the plain toolkit started right beside it, one with the
// same controls built from the program's own layout table (in the same fonts), and one of the
// same size with nothing in it. The first-frame probe is loaded into all three alike.
#include "MeasuredChild.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Every program, its start-up form (whose layout the bare window is built from) and how it is
// started: the shipped programs as startup.cmake finds them ("program:form,program:form,..."),
// then the control library's host, which registers the library beside it first.
struct Program {
    std::string name;
    std::string form;
    std::vector<std::string> command;
};

const std::vector<Program> kPrograms = [] {
    std::vector<Program> programs;
    std::stringstream list(STARTUP_PROGRAMS);
    for (std::string entry; std::getline(list, entry, ',');)
        if (const std::size_t colon = entry.find(':'); colon != std::string::npos) {
            const std::string name = entry.substr(0, colon);
            programs.push_back({name, entry.substr(colon + 1), {std::string(PROGRAM_DIR) + "/" + name + "/" + name}});
        }
#ifdef HOST_PROGRAM
    programs.push_back({"flipHost", "frmFlipHost", {HOST_PROGRAM, "--register"}});
#endif
    return programs;
}();

// The settings folder of every process started here (what registration and settings write), made
// afresh for the run and removed after it, so that nothing lands in the user's own.
std::string &settingsFolder()
{
    static std::string folder;
    return folder;
}

struct Run {
    double seconds = -1;
    long peakKiB = -1;
    bool ok() const { return seconds > 0; }
};

// One program's run with the two baselines run beside it.
struct Triple {
    Run program;
    Run bare;
    Run empty;
};

std::map<std::string, std::vector<Triple>> &triples()
{
    static std::map<std::string, std::vector<Triple>> all;
    return all;
}

std::string layoutFile(const std::string &program)
{
    for (const Program &p : kPrograms)
        if (p.name == program)
            return std::string(LAYOUT_DIR) + "/" + program + "/" + p.form + ".layout";
    return {};
}

// The empty window's arguments: the client size and title of the start-up form (the layout
// file's first line: "form", width, height, title, tab-separated).
std::vector<std::string> emptyWindowArguments(const std::string &program)
{
    std::ifstream in(layoutFile(program));
    std::string line;
    std::getline(in, line);
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');)
        fields.push_back(field);
    if (fields.size() < 4 || fields[0] != "form")
        return {};
    return {fields[1], fields[2], fields[3]};
}

// Starts the process with the probe loaded and waits for it to report its first frame and end.
// A process that shows no frame within a while is stopped and counts as failed.
Run startOnce(const std::vector<std::string> &command)
{
    const bench::ChildRun child = bench::runChild(
        command,
        {"XDG_CONFIG_HOME=" + settingsFolder(), "QT_QPA_PLATFORM=offscreen", std::string("LD_PRELOAD=") + FIRST_FRAME_PROBE},
        true, 30);
    long long frame = 0;
    long peak = -1;
    if (!child.succeeded || std::sscanf(child.said.c_str(), "first-frame %lld peak-KiB %ld", &frame, &peak) != 2)
        return {};
    return {double(frame - child.started) / 1e9, peak};
}

void startUp(benchmark::State &state, const Program &started)
{
    const std::string &program = started.name;
    const std::vector<std::string> &shipped = started.command;
    const std::vector<std::string> bare = {std::string(BASELINE_DIR) + "/firstFrame_bare", layoutFile(program)};
    std::vector<std::string> empty = {std::string(BASELINE_DIR) + "/firstFrame_empty"};
    const std::vector<std::string> size = emptyWindowArguments(program);
    if (size.empty()) {
        state.SkipWithError(("no layout for " + program).c_str());
        return;
    }
    empty.insert(empty.end(), size.begin(), size.end());
    int turn = 0;
    for (auto _ : state) {
        // The order turns round, so that none of the three always runs on a warmer machine.
        Triple t;
        Run *order[] = {&t.program, &t.bare, &t.empty};
        const std::vector<std::string> *commands[] = {&shipped, &bare, &empty};
        for (int i = 0; i < 3; ++i) {
            const int which = (turn + i) % 3;
            *order[which] = startOnce(*commands[which]);
        }
        ++turn;
        if (!t.program.ok() || !t.bare.ok() || !t.empty.ok()) {
            state.SkipWithError(("could not start " + program + " or a baseline beside it").c_str());
            return;
        }
        state.SetIterationTime(t.program.seconds);
        state.counters["peak_KiB"] = double(t.program.peakKiB);
        state.counters["bare_ms"] = t.bare.seconds * 1e3;
        state.counters["empty_ms"] = t.empty.seconds * 1e3;
        triples()[program].push_back(t);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string folder = (std::filesystem::temp_directory_path() / "startupBench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("bench_startup: no settings folder");
        return 1;
    }
    settingsFolder() = folder;
    for (const Program &program : kPrograms)
        benchmark::RegisterBenchmark(("startup/" + program.name).c_str(), startUp, program)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(settingsFolder(), ignored);

    std::printf("\nmedians over runs taken side by side: the program against the window with the same controls\n"
                "(bare) and against the empty window of the same size\n\n");
    std::printf("%-18s %9s %9s %9s %12s %12s %12s %12s\n", "program", "ms", "bare ms", "empty ms", "time/bare",
                "memory/bare", "time/empty", "memory/empty");
    for (const Program &p : kPrograms) {
        const std::string &program = p.name;
        const std::vector<Triple> &runs = triples()[program];
        if (runs.empty())
            continue;
        std::vector<double> ms, bareMs, emptyMs, timeBare, memoryBare, timeEmpty, memoryEmpty;
        for (const Triple &t : runs) {
            ms.push_back(t.program.seconds * 1e3);
            bareMs.push_back(t.bare.seconds * 1e3);
            emptyMs.push_back(t.empty.seconds * 1e3);
            timeBare.push_back(t.program.seconds / t.bare.seconds);
            memoryBare.push_back(double(t.program.peakKiB) / double(t.bare.peakKiB));
            timeEmpty.push_back(t.program.seconds / t.empty.seconds);
            memoryEmpty.push_back(double(t.program.peakKiB) / double(t.empty.peakKiB));
        }
        std::printf("%-18s %9.1f %9.1f %9.1f %11.3fx %11.3fx %11.3fx %11.3fx\n", program.c_str(), median(ms),
                    median(bareMs), median(emptyMs), median(timeBare), median(memoryBare), median(timeEmpty),
                    median(memoryEmpty));
    }
    return 0;
}

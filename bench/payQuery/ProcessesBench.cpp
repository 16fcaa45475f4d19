// The income query at scale as whole processes started afresh, pairs alternating which side runs
// first:
//   form:          the shipped prjPayQuery's first shown frame and its own peak memory with a
//                  1,000,000-row staff table at its fixed path, against the same program on the
//                  sample's thirteen rows (the first-frame probe reports both);
//   queryDatabase: the query tool printing the whole 1,000,000-row table, against the same on a
//                  10,000-row table: its time and its peak memory (the peak-memory probe reports
//                  the process's own VmHWM as it ends).
#include "MeasuredChild.h"
#include "PairedRatio.h"
#include "StaffTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString writeTable(const QString &relative, int rows)
{
    const QString path = folder().filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(jet::writeDatabase({generatedStaffTable(rows)}));
    return path;
}

// A settings folder whose runtime settings map drive E to `drive` (none: the shipped samples).
QString settingsFolder(const QString &name, const QString &drive)
{
    const QString config = folder().filePath(name);
    QDir().mkpath(config + QStringLiteral("/coursework"));
    QFile settings(config + QStringLiteral("/coursework/forms.conf"));
    settings.open(QIODevice::WriteOnly);
    if (!drive.isEmpty())
        settings.write("[drives]\nE=" + drive.toUtf8() + "\n");
    return config;
}

struct Run {
    double seconds = -1;
    std::map<std::string, long> peakKiB;   // by program name
    std::string said;
};

// Starts the command with `settings` and the probes, waits for it to end (at most a minute), and
// gives its time from the spawn (to the first frame, where it prints one) and the peaks reported.
Run start(const std::vector<std::string> &command, const QString &settings, bool firstFrame)
{
    const std::string report = folder().filePath(QStringLiteral("peaks.txt")).toStdString();
    ::unlink(report.c_str());
    const bench::ChildRun child = bench::runChild(
        command,
        {"XDG_CONFIG_HOME=" + settings.toStdString(), "QT_QPA_PLATFORM=offscreen", "PEAK_MEMORY_REPORT=" + report,
         std::string("LD_PRELOAD=") + (firstFrame ? FIRST_FRAME_PROBE : PEAK_MEMORY_PROBE)},
        firstFrame, 60);
    if (!child.succeeded)
        return {};
    Run run;
    run.said = child.said;
    const long long started = child.started;
    const long long ended = child.ended;
    long long frame = 0;
    long peak = -1;
    if (firstFrame) {
        if (std::sscanf(run.said.c_str(), "first-frame %lld peak-KiB %ld", &frame, &peak) != 2)
            return {};
        run.seconds = double(frame - started) / 1e9;
        run.peakKiB[QFileInfo(QString::fromStdString(command[0])).fileName().toStdString()] = peak;
    } else {
        run.seconds = double(ended - started) / 1e9;
    }
    // The tool's report, written as it ended.
    usleep(20000);
    QFile peaks(QString::fromStdString(report));
    if (peaks.open(QIODevice::ReadOnly))
        for (const QByteArray &line : peaks.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2) {
                long &kept = run.peakKiB[fields[0].toStdString()];
                kept = std::max(kept, fields[1].toLong());
            }
        }
    return run;
}

void report(benchmark::State &state, const std::vector<Run> &subject, const std::vector<Run> &baseline, const std::string &program)
{
    std::vector<double> time, memory, subjectMs, baselineMs, subjectPeak, baselinePeak;
    for (std::size_t i = 0; i < subject.size(); ++i) {
        time.push_back(subject[i].seconds / baseline[i].seconds);
        subjectMs.push_back(subject[i].seconds * 1e3);
        baselineMs.push_back(baseline[i].seconds * 1e3);
        const double s = double(subject[i].peakKiB.at(program));
        const double b = double(baseline[i].peakKiB.at(program));
        memory.push_back(s / b);
        subjectPeak.push_back(s);
        baselinePeak.push_back(b);
    }
    state.counters["x_time"] = bench::median(time);
    state.counters["x_peak"] = bench::median(memory);
    state.counters["ms"] = bench::median(subjectMs);
    state.counters["baseline_ms"] = bench::median(baselineMs);
    state.counters["peak_KiB"] = bench::median(subjectPeak);
    state.counters["baseline_peak_KiB"] = bench::median(baselinePeak);
}

// Runs the subject and the baseline in pairs, the order alternating.
void runProcesses(benchmark::State &state, const std::function<Run()> &subject, const std::function<Run()> &baseline,
                  const std::string &program)
{
    std::vector<Run> subjects, baselines;
    for (auto _ : state) {
        Run s, b;
        if (subjects.size() % 2 == 0) {
            s = subject();
            b = baseline();
        } else {
            b = baseline();
            s = subject();
        }
        if (s.seconds <= 0 || b.seconds <= 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(s.seconds);
        subjects.push_back(s);
        baselines.push_back(b);
    }
    report(state, subjects, baselines, program);
}

void BM_FormFirstFrameMillionRows(benchmark::State &state)
{
    static const QString large = [] {
        writeTable(QStringLiteral("large/coursework/第9章/可执行文件/职工信息.mdb"), 1000000);
        return settingsFolder(QStringLiteral("config-large"), folder().filePath(QStringLiteral("large")));
    }();
    static const QString sample = settingsFolder(QStringLiteral("config-sample"), {});
    const std::vector<std::string> program = {PAY_QUERY_PROGRAM};
    runProcesses(state, [&] { return start(program, large, true); }, [&] { return start(program, sample, true); },
                 "prjPayQuery");
}

void BM_QueryDatabaseMillionRows(benchmark::State &state)
{
    static const QString million = writeTable(QStringLiteral("million.mdb"), 1000000);
    static const QString tenThousand = writeTable(QStringLiteral("tenThousand.mdb"), 10000);
    static const QString settings = settingsFolder(QStringLiteral("config-tool"), {});
    const auto command = [](const QString &path) {
        return std::vector<std::string>{QUERY_DATABASE, "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=" + path.toStdString(),
                                        "select * from 职工基本信息"};
    };
    runProcesses(state, [&] { return start(command(million), settings, false); },
                 [&] { return start(command(tenThousand), settings, false); }, QFileInfo(QStringLiteral(QUERY_DATABASE)).fileName().toStdString());
}

} // namespace

BENCHMARK(BM_FormFirstFrameMillionRows)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryDatabaseMillionRows)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

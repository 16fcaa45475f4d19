// The score entry form with many entries: adding 32,767 of them one by one (the cost of one add
// early and late in the list, which must not grow with it), and saving them all through the save
// dialog, against writing the same bytes with one fwrite made as durable as the save (flushed to
// disk and renamed over its target), and with a bare fwrite; paired, the order turning round.
// Every figure is the median of all runs.
#include "BenchMain.h"
#include "PairedRatio.h"
#include "ScoreRecords.h"
#include "frmScoreEntry.h"

#include "core/Program.h"
#include "dialogs/Modal.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

// The save dialog answers with the benchmark's file; a message box would mean a failed step.
class ChosenFile : public forms::ModalSeam {
public:
    explicit ChosenFile(QString path) : mPath(std::move(path)) { forms::setModalSeam(this); }
    ~ChosenFile() override { forms::setModalSeam(nullptr); }
    int messageBox(const QString &prompt, int, const QString &) override
    {
        qFatal("unexpected message: %s", qPrintable(prompt));
    }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> saveFileDialog(const forms::SaveFileRequest &) override { return mPath; }

private:
    QString mPath;
};

void addEntry(frmScoreEntry &form, int k)
{
    form.txtCode->setText(QStringLiteral("学%1").arg(k, 6, 10, QLatin1Char('0')));
    form.txtScore->setText(QString::number(k % 201 - 100));
    form.cmdAdd->click();
}

// A fresh program's form, shown.
frmScoreEntry &freshForm()
{
    forms::Application::resetForTesting();
    frmScoreEntry &form = forms::instance<frmScoreEntry>();
    form.Show();
    return form;
}

void BM_AddEntries(benchmark::State &state)
{
    constexpr int kBlock = 1000;
    std::vector<double> firstAdds, lastAdds, growth, runs;
    for (auto _ : state) {
        frmScoreEntry &form = freshForm();
        double first = 0, last = 0, all = 0;
        for (int k = 0; k < kMaxEntries; ++k) {
            const double seconds = bench::secondsOf([&] { addEntry(form, k); });
            all += seconds;
            if (k < kBlock)
                first += seconds;
            if (k >= kMaxEntries - kBlock)
                last += seconds;
        }
        state.SetIterationTime(all);
        runs.push_back(all);
        firstAdds.push_back(first / kBlock);
        lastAdds.push_back(last / kBlock);
        growth.push_back(last / first);
    }
    // The medians of all runs.
    state.counters["median_ms"] = bench::median(runs) * 1e3;
    state.counters["first_add_us"] = bench::median(firstAdds) * 1e6;
    state.counters["last_add_us"] = bench::median(lastAdds) * 1e6;
    state.counters["last_vs_first"] = bench::median(growth);
}
BENCHMARK(BM_AddEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Every entry added once, and a folder for the files.
struct Saving {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("scores.dat"));
    QByteArray bytes;
    frmScoreEntry *form = nullptr;

    Saving()
    {
        form = &freshForm();
        for (int k = 0; k < kMaxEntries; ++k)
            addEntry(*form, k);
        for (int k = 0; k < kMaxEntries; ++k)
            bytes += scoreRecord(QStringLiteral("学%1").arg(k, 6, 10, QLatin1Char('0')), short(k % 201 - 100));
    }

    void save()
    {
        ChosenFile chosen(path);
        form->cmdSave->click();
    }

    void check(benchmark::State &state)
    {
        QFile saved(path);
        if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bytes)
            state.SkipWithError("the saved file differs from the records");
        state.SetBytesProcessed(state.iterations() * bytes.size());
    }

    void fwriteTo(const char *name, bool durable)
    {
        const QByteArray target = QFile::encodeName(folder.filePath(QString::fromLatin1(name)));
        const QByteArray beside = target + ".new";
        FILE *file = std::fopen((durable ? beside : target).constData(), "wb");
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
        if (durable) {
            std::fflush(file);
            fsync(fileno(file));
        }
        std::fclose(file);
        if (durable)
            std::rename(beside.constData(), target.constData());
    }
};

Saving &saving()
{
    static Saving *shared = new Saving;
    return *shared;
}

void BM_SaveAgainstDurableFwrite(benchmark::State &state)
{
    Saving &s = saving();
    bench::runPaired(state, [&] { s.save(); }, [&] { s.fwriteTo("durable.dat", true); });
    s.check(state);
}
BENCHMARK(BM_SaveAgainstDurableFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_SaveAgainstFwrite(benchmark::State &state)
{
    Saving &s = saving();
    bench::runPaired(state, [&] { s.save(); }, [&] { s.fwriteTo("fwrite.dat", false); });
    s.check(state);
}
BENCHMARK(BM_SaveAgainstFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) { return bench::runOnRuntime(argc, argv, QStringLiteral("bench_scoreentry")); }

// The score entry form with many entries: adding 32,767 of them one by one against the same adds
// on a form of bare toolkit widgets (the cost of one add early and late in the list, which must
// not grow with it), and saving them all through the save dialog, against writing the same bytes
// with one fwrite made as durable as the save (flushed to disk and renamed over its target), and
// with a bare fwrite; paired, the order turning round. Every figure is the median of all runs.
#include "BenchMain.h"
#include "PairedRatio.h"
#include "ScoreRecords.h"
#include "frmScoreEntry.h"

#include "core/Program.h"
#include "dialogs/Modal.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// The save dialog answers with the benchmark's file; a message box would mean a failed step.
class ChosenFile : public forms::ModalSeam {
public:
    explicit ChosenFile(QString path) : mPath(std::move(path)) { forms::setModalSeam(this); }
    ~ChosenFile() override { forms::setModalSeam(nullptr); }
    forms::MsgBoxAnswer messageBox(const QString &prompt, forms::MsgBoxStyle, const QString &) override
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

// The toolkit's own widgets doing an add's visible work: two line edits, a list and a button whose
// click appends the line, empties both boxes and puts the focus back, as the form's add does.
class BareForm {
public:
    BareForm()
    {
        mCode.setParent(&mWindow);
        mScore.setParent(&mWindow);
        mList.setParent(&mWindow);
        mAdd.setParent(&mWindow);
        mCode.setGeometry(40, 24, 73, 18);
        mScore.setGeometry(40, 48, 73, 18);
        mList.setGeometry(136, 24, 89, 64);
        mAdd.setGeometry(72, 96, 49, 25);
        mWindow.resize(235, 132);
        // One line an entry, none wider than the list shows, as the form's list box has it.
        mList.setUniformItemSizes(true);
        mList.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(&mAdd, &QPushButton::clicked, [this] {
            mList.addItem(mCode.text().trimmed().leftJustified(10) + QLatin1Char(' ') + mScore.text().trimmed());
            mCode.clear();
            mScore.clear();
            mCode.setFocus();
        });
        mWindow.show();
    }
    void add(int k)
    {
        mCode.setText(QStringLiteral("学%1").arg(k, 6, 10, QLatin1Char('0')));
        mScore.setText(QString::number(k % 201 - 100));
        mAdd.click();
    }

private:
    QWidget mWindow;
    QLineEdit mCode, mScore;
    QListWidget mList;
    QPushButton mAdd;
};

// Adding 32,767 entries one by one, each add followed by the events it posted (the repaints, what
// is told to a screen reader), as the event loop runs them between a user's clicks. The adds go in
// blocks of 1,000, each beside a block of the same adds on the bare form, the order turning round
// from one block to the next. Reported: the cost of one add and its ratio to the bare form's in the
// first and the last block, and how each grew from the first block to the last.
void BM_AddEntries(benchmark::State &state)
{
    constexpr int kBlock = 1000;
    std::vector<double> firstAdds, lastAdds, firstRatios, lastRatios, growth, bareGrowth, runs;
    for (auto _ : state) {
        frmScoreEntry &form = freshForm();
        auto bare = std::make_unique<BareForm>();
        QCoreApplication::processEvents();
        bench::Pairs blocks;
        for (int from = 0; from < kMaxEntries; from += kBlock) {
            const int to = std::min<int>(from + kBlock, kMaxEntries);
            bench::runPair(
                blocks,
                [&] {
                    for (int k = from; k < to; ++k) {
                        addEntry(form, k);
                        QCoreApplication::processEvents();
                    }
                },
                [&] {
                    for (int k = from; k < to; ++k) {
                        bare->add(k);
                        QCoreApplication::processEvents();
                    }
                });
            blocks.subject.back() /= to - from;
            blocks.baseline.back() /= to - from;
        }
        double all = 0;
        for (std::size_t b = 0; b < blocks.subject.size(); ++b)
            all += blocks.subject[b] * std::min<int>(kBlock, kMaxEntries - int(b) * kBlock);
        state.SetIterationTime(all);
        runs.push_back(all);
        // The last whole block, so that both ends average as many adds.
        const std::size_t last = blocks.subject.size() - 2;
        firstAdds.push_back(blocks.subject.front());
        lastAdds.push_back(blocks.subject[last]);
        firstRatios.push_back(blocks.ratio.front());
        lastRatios.push_back(blocks.ratio[last]);
        growth.push_back(blocks.subject[last] / blocks.subject.front());
        bareGrowth.push_back(blocks.baseline[last] / blocks.baseline.front());
    }
    // The medians of all runs.
    state.counters["median_ms"] = bench::median(runs) * 1e3;
    state.counters["first_add_us"] = bench::median(firstAdds) * 1e6;
    state.counters["last_add_us"] = bench::median(lastAdds) * 1e6;
    state.counters["first_x_bare"] = bench::median(firstRatios);
    state.counters["last_x_bare"] = bench::median(lastRatios);
    state.counters["last_vs_first"] = bench::median(growth);
    state.counters["bare_last_vs_first"] = bench::median(bareGrowth);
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

// Saving 32,767 entries as the score file, against writing the same bytes with one fwrite to a
// file of the same folder.
#include "BenchMain.h"
#include "PairedRatio.h"
#include "ScoreRecords.h"

#include "files/OutputFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct Entry {
    QString code;
    short score;
};

const std::vector<Entry> &entries()
{
    static const std::vector<Entry> all = [] {
        std::vector<Entry> made;
        for (int k = 0; k < kMaxEntries; ++k)
            made.push_back({QStringLiteral("学%1").arg(k, 6, 10, QLatin1Char('0')), short(k % 201 - 100)});
        return made;
    }();
    return all;
}

void BM_SaveAllEntries(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scores.dat"));
    const QByteArray fwritePath = QFile::encodeName(folder.filePath(QStringLiteral("fwrite.dat")));
    QByteArray bytes;
    for (const Entry &e : entries())
        bytes += scoreRecord(e.code, e.score);
    bench::runPaired(
        state,
        [&] {
            forms::openForOutput(1, path);
            for (const Entry &e : entries())
                forms::writeBytes(1, scoreRecord(e.code, e.score));
            forms::closeFile(1);
        },
        [&] {
            FILE *file = std::fopen(fwritePath.constData(), "wb");
            std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
            std::fclose(file);
        });
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_SaveAllEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) { return bench::runOnRuntime(argc, argv, QStringLiteral("bench_scoreentry")); }

// Counting each class of a 16 MiB text (8 Mi 16-bit characters: letters of both cases, digits,
// Chinese, full-width characters and line breaks), against one plain pass over the same text
// that compares each character with the digit range and does nothing else.
#include "BenchMain.h"
#include "PairedRatio.h"
#include "TextCounts.h"


#include <QString>

namespace {

const QString &longText()
{
    static const QString text = [] {
        const QString line = QStringLiteral("Score 95 for A01, 张三 got ８８ points; abcXYZ 0123456789 统计与转换 ok\r\n");
        QString all;
        const qsizetype size = 8 * 1024 * 1024;
        all.reserve(size);
        while (all.size() + line.size() <= size)
            all += line;
        all += QString(size - all.size(), QLatin1Char('x'));
        return all;
    }();
    return text;
}

qsizetype plainPass(const QString &text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            ++count;
    return count;
}

void BM_CountClass(benchmark::State &state, CodeRange range)
{
    const QString &text = longText();
    qsizetype counted = 0;
    qsizetype baseline = 0;
    bench::runPaired(
        state, [&] { benchmark::DoNotOptimize(counted = countCodes(text, range)); },
        [&] { benchmark::DoNotOptimize(baseline = plainPass(text)); });
    state.counters["counted"] = double(counted);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK_CAPTURE(BM_CountClass, digits, kDigits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_CountClass, lowerCase, kLowerCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_CountClass, upperCase, kUpperCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv) { return bench::runOnRuntime(argc, argv, QStringLiteral("bench_textcount")); }

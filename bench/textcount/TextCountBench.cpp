// Counting each class of a 16 MiB text (8 Mi 16-bit characters: letters of both cases, digits,
// Chinese, full-width characters and line breaks) on the text statistics form, as its menu item
// does it (the text read from the box, counted, the count shown), and the count alone; each
// against one plain pass over the same text that compares each character with the digit range
// and does nothing else.
#include "BenchMain.h"
#include "PairedRatio.h"
#include "TextCounts.h"
#include "frmTextCount.h"

#include <QAction>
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

frmTextCount &formWithLongText()
{
    static frmTextCount *form = [] {
        frmTextCount *made = &forms::instance<frmTextCount>();
        made->Text1->setText(longText());
        return made;
    }();
    return *form;
}

// A count as the menu item makes it, again and again on the same text; with `afterPaste` the
// text is put into the box anew before each count, so that each first reads it from the box.
void menuCount(benchmark::State &state, forms::MenuItem *const frmTextCount::*item, bool afterPaste)
{
    frmTextCount &form = formWithLongText();
    qsizetype baseline = 0;
    bench::runPaired(
        state, [&] { (form.*item)->action()->trigger(); }, [&] { benchmark::DoNotOptimize(baseline = plainPass(longText())); },
        [&] {
            if (afterPaste)
                form.Text1->setText(longText());
        });
    state.SetLabel(form.Label1->caption().toStdString());
}

void BM_MenuCount(benchmark::State &state, forms::MenuItem *const frmTextCount::*item) { menuCount(state, item, false); }

void BM_MenuCountAfterPaste(benchmark::State &state, forms::MenuItem *const frmTextCount::*item)
{
    menuCount(state, item, true);
}
BENCHMARK_CAPTURE(BM_MenuCountAfterPaste, digits, &frmTextCount::mnuNum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_MenuCount, total, &frmTextCount::mnuTotal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_MenuCount, digits, &frmTextCount::mnuNum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_MenuCount, lowerCase, &frmTextCount::mnuLow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_MenuCount, upperCase, &frmTextCount::mnuCap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CountAlone(benchmark::State &state, CodeRange range)
{
    const QString &text = longText();
    qsizetype counted = 0;
    qsizetype baseline = 0;
    bench::runPaired(
        state, [&] { benchmark::DoNotOptimize(counted = countCodes(text, range)); },
        [&] { benchmark::DoNotOptimize(baseline = plainPass(text)); });
    state.counters["counted"] = double(counted);
}
BENCHMARK_CAPTURE(BM_CountAlone, digits, kDigits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_CountAlone, lowerCase, kLowerCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_CountAlone, upperCase, kUpperCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv) { return bench::runOnRuntime(argc, argv, QStringLiteral("bench_textcount")); }

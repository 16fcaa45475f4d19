// Counting each class of a 16 MiB text (8 Mi 16-bit characters: letters of both cases, digits,
// Chinese, full-width characters and line breaks) on the text statistics form, as its menu item
// does it (the text read from the box, counted, the count shown); each against one plain pass
// over the same text that compares each character with the digit range and does nothing else,
// paired, the order turning round.
//
// The headline is the count after an edit: a key typed into the box (a digit, or a backspace
// taking it out again) somewhere in the text before each count, as a user edits and counts
// again. The edit itself is timed too, against the same plain pass, so that no work hides in it.
// Beside it: the count after the whole text is put into the box anew (all of it read, over 16 and
// 64 MiB), the count of an unchanged text, and the count alone.
#include "BenchMain.h"
#include "PairedRatio.h"
#include "TextCounts.h"
#include "frmTextCount.h"

#include <QAction>
#include <QString>
#include <QTest>
#include <QTextCursor>

#include <map>
#include <random>

namespace {

// A text of that many MiB (half as many Mi 16-bit characters), made once.
const QString &longText(int mebibytes = 16)
{
    static std::map<int, QString> texts;
    QString &text = texts[mebibytes];
    if (text.isEmpty()) {
        const QString line = QStringLiteral("Score 95 for A01, 张三 got ８８ points; abcXYZ 0123456789 统计与转换 ok\r\n");
        const qsizetype size = qsizetype(mebibytes) * 512 * 1024;
        text.reserve(size);
        while (text.size() + line.size() <= size)
            text += line;
        text += QString(size - text.size(), QLatin1Char('x'));
    }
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
        made->Show();
        made->Text1->setText(longText());
        return made;
    }();
    return *form;
}

void countWith(frmTextCount &form, forms::MenuItem *const frmTextCount::*item) { (form.*item)->action()->trigger(); }

// A key typed at a place drawn anew each time: a digit, then a backspace that takes it out.
class Editing {
public:
    explicit Editing(frmTextCount &form) : mForm(form) {}
    void edit()
    {
        forms::MultiLineTextBox *box = mForm.Text1;
        if (mTyped) {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(std::uniform_int_distribution<int>(0, box->document()->characterCount() - 1)(mPlaces));
            box->setTextCursor(cursor);
            QTest::keyClick(box, Qt::Key_7);
        }
        mTyped = !mTyped;
    }

private:
    frmTextCount &mForm;
    std::mt19937 mPlaces{2052};
    bool mTyped = false;
};

void BM_CountAfterEdit(benchmark::State &state, forms::MenuItem *const frmTextCount::*item)
{
    frmTextCount &form = formWithLongText();
    countWith(form, item);  // the text read once, as after the user's first count
    Editing editing(form);
    bench::Pairs counts, edits;
    qsizetype baseline = 0;
    const auto plain = [&] { benchmark::DoNotOptimize(baseline = plainPass(longText())); };
    for (auto _ : state) {
        bench::runPair(edits, [&] { editing.edit(); }, plain);
        bench::runPair(counts, [&] { countWith(form, item); }, plain);
        state.SetIterationTime(counts.subject.back());
    }
    counts.report(state);
    state.counters["edit_ms"] = bench::median(edits.subject) * 1e3;
    state.counters["edit_x_baseline"] = bench::median(edits.ratio);
    state.SetLabel(form.Label1->caption().toStdString());
}
BENCHMARK_CAPTURE(BM_CountAfterEdit, digits, &frmTextCount::mnuNum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_CountAfterEdit, lowerCase, &frmTextCount::mnuLow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_CountAfterEdit, upperCase, &frmTextCount::mnuCap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The whole text put into the box anew before each count, so that each reads all of it; a text of
// 16 and of 64 MiB, whose times must keep to the ratio of their sizes as the baseline's do.
void BM_CountAfterNewText(benchmark::State &state, forms::MenuItem *const frmTextCount::*item)
{
    frmTextCount &form = formWithLongText();
    const QString &text = longText(int(state.range(0)));
    qsizetype baseline = 0;
    bench::runPaired(
        state, [&] { countWith(form, item); }, [&] { benchmark::DoNotOptimize(baseline = plainPass(text)); },
        [&] { form.Text1->setText(text); });
    form.Text1->setText(longText());
    state.SetLabel(form.Label1->caption().toStdString());
}
BENCHMARK_CAPTURE(BM_CountAfterNewText, digits, &frmTextCount::mnuNum)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// The same text counted again and again, unchanged.
void BM_CountUnchanged(benchmark::State &state, forms::MenuItem *const frmTextCount::*item)
{
    frmTextCount &form = formWithLongText();
    qsizetype baseline = 0;
    bench::runPaired(
        state, [&] { countWith(form, item); }, [&] { benchmark::DoNotOptimize(baseline = plainPass(longText())); });
    state.SetLabel(form.Label1->caption().toStdString());
}
BENCHMARK_CAPTURE(BM_CountUnchanged, total, &frmTextCount::mnuTotal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_CountUnchanged, digits, &frmTextCount::mnuNum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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

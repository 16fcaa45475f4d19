// Freehand drawing: the cost of one mouse move with the pen down on the drawing pad, including the
// segment it adds to the retained image and the repaint it causes, after 1,000 and after 1,000,000
// earlier segments; beside it the same move over a bare toolkit widget that draws nothing.
#include "frmSketch.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A path of short, distinct steps through the pad's inner area, as a hand draws.
class Path {
public:
    QPoint next()
    {
        QPoint point;
        do {
            mT += 0.05;
            point = QPoint(int(96 + 90 * std::sin(mT)), int(64 + 58 * std::sin(1.3 * mT + 0.4)));
        } while (point == mLast);
        mLast = point;
        return point;
    }

private:
    double mT = 0;
    QPoint mLast{-1, -1};
};

// Counts what the window system gets painted.
class PaintCounter : public QObject {
public:
    long long paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void moveTo(QWidget *widget, QPoint at)
{
    QWindow *window = widget->window()->windowHandle();
    QTest::mouseMove(window, widget->mapTo(widget->window(), at));
}

// The drawing program in manual mode with the pen down, and how many segments it has drawn.
struct Pad {
    frmSketch *form = nullptr;
    Path path;
    PaintCounter counter;
    long long segments = 0;

    Pad()
    {
        form = &forms::instance<frmSketch>();
        form->Show();
        if (!QTest::qWaitForWindowExposed(form))
            qFatal("the drawing pad was not shown");
        form->cmdDraw->click();
        const QPoint start = path.next();
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, form->picPad->mapTo(form, start));
        form->picPad->installEventFilter(&counter);
    }

    void move()
    {
        moveTo(form->picPad, path.next());
        ++segments;
    }
};

// Made once and kept for the whole run, so that the history only grows; its form goes with the runtime.
Pad &pad()
{
    static Pad *shared = new Pad;
    return *shared;
}

void BM_FreehandMove(benchmark::State &state)
{
    Pad &p = pad();
    const long long history = state.range(0);
    while (p.segments < history)
        p.move();
    const long long paintsBefore = p.counter.paints;
    for (auto _ : state)
        p.move();
    state.SetItemsProcessed(state.iterations());
    state.counters["segments/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["paints/move"] = double(p.counter.paints - paintsBefore) / double(state.iterations());
    state.counters["history"] = double(history);
}
BENCHMARK(BM_FreehandMove)->Arg(1000)->Arg(1000000)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same move over a plain widget of the pad's size that repaints the same small area with nothing.
class BareWidget : public QWidget {
public:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        update(QRect(at - QPoint(8, 8), QSize(16, 16)));
    }
    void paintEvent(QPaintEvent *event) override { QPainter(this).fillRect(event->rect(), Qt::white); }
};

std::unique_ptr<QWidget> window;

void BM_BareToolkitMove(benchmark::State &state)
{
    static BareWidget *bare = nullptr;
    static PaintCounter *counter = new PaintCounter;
    if (!window) {
        window = std::make_unique<QWidget>();
        window->resize(312, 158);
        bare = new BareWidget;
        bare->setParent(window.get());
        bare->setGeometry(16, 8, 193, 129);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the bare window was not shown");
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        bare->installEventFilter(counter);
    }
    Path path;
    const long long paintsBefore = counter->paints;
    for (auto _ : state)
        moveTo(bare, path.next());
    state.SetItemsProcessed(state.iterations());
    state.counters["paints/move"] = double(counter->paints - paintsBefore) / double(state.iterations());
}
BENCHMARK(BM_BareToolkitMove)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application runtime(argc, argv, QStringLiteral("bench_sketch"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    return 0;
}

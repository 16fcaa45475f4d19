// Freehand drawing: the wall time of one mouse move with the pen down on the drawing pad,
// including the segment it adds to the retained image, its repaint and the flush to the window
// system, after 1,000 and after 1,000,000 earlier segments; beside it the same move over a bare
// toolkit widget that repaints the same small area with nothing.
//
// bench_sketch --xvfb starts an X server of its own (Xvfb, on a display it finds free) and draws
// through it, as a user's window system would; without it the drawing goes to the offscreen
// platform (or to the one QT_QPA_PLATFORM names).
#include "frmSketch.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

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

// Counts the paints of one widget and the pixels they cover, and the pixels that the other
// widgets of its window paint meanwhile: what each move makes the window system draw.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *watched) : mWatched(watched) { qApp->installEventFilter(this); }

    long long paints = 0;
    long long pixels = 0;
    long long otherPixels = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            long long area = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                area += qint64(r.width()) * r.height();
            if (watched == mWatched) {
                ++paints;
                pixels += area;
            } else if (static_cast<QWidget *>(watched)->window() == mWatched->window()) {
                otherPixels += area;
            }
        }
        return false;
    }

private:
    QWidget *mWatched;
};

void moveTo(QWidget *widget, QPoint at)
{
    QWindow *window = widget->window()->windowHandle();
    QTest::mouseMove(window, widget->mapTo(widget->window(), at));
}

// A widget that a pressed mouse moves over along a path, with what its moves make it paint.
struct Drawn {
    QWidget *widget = nullptr;
    Path path;
    std::unique_ptr<PaintCounter> counter;
    long long moves = 0;

    void show()
    {
        if (!QTest::qWaitForWindowExposed(widget->window()))
            qFatal("a window of the benchmark was not shown");
        counter = std::make_unique<PaintCounter>(widget);
    }

    // The pen goes down where the path stands and up again after the moves: the toolkit sends a
    // held button's moves to the window where it went down.
    void press()
    {
        QTest::mousePress(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(widget->window(), path.next()));
    }

    void release()
    {
        QTest::mouseRelease(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                            widget->mapTo(widget->window(), path.next()));
        QCoreApplication::processEvents();
    }

    void move()
    {
        moveTo(widget, path.next());
        ++moves;
    }

    // The wall time of a block of moves, their repaints and flushes included.
    double timeMoves(int count)
    {
        press();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            move();
        // The repaint of the last move, still queued, belongs to the block too.
        QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        release();
        return seconds;
    }
};

// The drawing program in manual mode with the pen down.
Drawn &pad()
{
    static Drawn *shared = [] {
        auto *drawn = new Drawn;
        frmSketch &form = forms::instance<frmSketch>();
        form.Show();
        drawn->widget = form.picPad;
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the drawing pad was not shown");
        form.cmdDraw->click();
        drawn->show();
        return drawn;
    }();
    return *shared;
}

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

std::unique_ptr<QWidget> bareWindow;

Drawn &bare()
{
    static Drawn *shared = [] {
        auto *drawn = new Drawn;
        bareWindow = std::make_unique<QWidget>();
        bareWindow->resize(312, 158);
        bareWindow->move(400, 0);
        auto *widget = new BareWidget;
        widget->setParent(bareWindow.get());
        widget->setGeometry(16, 8, 193, 129);
        bareWindow->show();
        drawn->widget = widget;
        drawn->show();
        return drawn;
    }();
    return *shared;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int kBlock = 100;

// Each iteration is a block of moves on the pad and a block over the bare widget right beside
// it (the order alternating), so that the ratio holds while the machine's load drifts.
void BM_FreehandMove(benchmark::State &state)
{
    Drawn &p = pad();
    Drawn &b = bare();
    const long long history = state.range(0);
    p.press();
    while (p.moves < history)
        p.move();
    p.release();
    const long long paints = p.counter->paints, pixels = p.counter->pixels, other = p.counter->otherPixels;
    const long long moved = p.moves;
    const long long barePixels = b.counter->pixels + b.counter->otherPixels;
    const long long bareMoved = b.moves;
    std::vector<double> padMicros, bareMicros, ratios;
    bool padFirst = true;
    for (auto _ : state) {
        double padSeconds = 0, bareSeconds = 0;
        if (padFirst) {
            padSeconds = p.timeMoves(kBlock);
            bareSeconds = b.timeMoves(kBlock);
        } else {
            bareSeconds = b.timeMoves(kBlock);
            padSeconds = p.timeMoves(kBlock);
        }
        padFirst = !padFirst;
        state.SetIterationTime(padSeconds / kBlock);
        padMicros.push_back(padSeconds / kBlock * 1e6);
        bareMicros.push_back(bareSeconds / kBlock * 1e6);
        ratios.push_back(padSeconds / bareSeconds);
    }
    const double moves = double(p.moves - moved);
    state.counters["history"] = double(history);
    state.counters["pad_us"] = median(padMicros);
    state.counters["bare_us"] = median(bareMicros);
    state.counters["pad/bare"] = median(ratios);
    state.counters["paints/move"] = double(p.counter->paints - paints) / moves;
    state.counters["pad_px/move"] = double(p.counter->pixels - pixels + p.counter->otherPixels - other) / moves;
    state.counters["bare_px/move"] =
        double(b.counter->pixels + b.counter->otherPixels - barePixels) / double(b.moves - bareMoved);
}
BENCHMARK(BM_FreehandMove)->Arg(1000)->Arg(1000000)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();

// An X server of the benchmark's own, on the first free display, for as long as the run lasts.
class OwnXServer {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        mPid = fork();
        if (mPid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {};
        ssize_t got = 0;
        while (got < ssize_t(sizeof number) - 1) {
            const ssize_t n = read(fds[0], number + got, sizeof number - 1 - std::size_t(got));
            if (n <= 0 || std::memchr(number, '\n', std::size_t(got + n)))
                break;
            got += n;
        }
        close(fds[0]);
        const int display = std::atoi(number);
        if (mPid < 0 || number[0] < '0' || number[0] > '9')
            return false;
        qputenv("DISPLAY", ":" + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

    ~OwnXServer()
    {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }

private:
    pid_t mPid = -1;
};

} // namespace

int main(int argc, char **argv)
{
    OwnXServer xServer;
    if (argc > 1 && std::strcmp(argv[1], "--xvfb") == 0) {
        if (!xServer.start()) {
            std::fprintf(stderr, "bench_sketch: could not start Xvfb\n");
            return 1;
        }
        std::copy(argv + 2, argv + argc + 1, argv + 1);
        --argc;
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::printf("platform: %s%s%s\n", qgetenv("QT_QPA_PLATFORM").constData(),
                qEnvironmentVariableIsEmpty("DISPLAY") ? "" : " on display ", qgetenv("DISPLAY").constData());
    {
        forms::Application runtime(argc, argv, QStringLiteral("bench_sketch"));
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        bareWindow.reset();
    }
    return 0;
}

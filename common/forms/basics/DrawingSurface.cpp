/*
 * Turns drawing, printing and mouse traffic between the surface's units and pixels counted from
 * the inner top-left corner. A drawing call converts its coordinates, drops what is not finite or
 * cannot show, and hands drawRetained() a painting function. That paints on the retained image and
 * asks for a repaint, and paintEvent() later lays the image over the back colour and picture.
 * Printing takes the same path, but starts from a shared print position that moves with each text
 * and is reset by cls(). Printed texts are also recorded as runs, which feed accessibility events.
 */
#include "forms/basics/DrawingSurface.h"

#include "core/RuntimeError.h"
#include "forms/access/Announcer.h"
#include "forms/basics/Twips.h"
#include "forms/hosting/Application.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

bool finite(double v) { return std::isfinite(v); }
bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Cuts the segment a-b to the rectangle (Liang-Barsky). False when nothing of it lies inside.
// Far-off ends would otherwise reach the rasteriser's fixed-point limits. A cut end is put on the
// edge that cut it and found along the slope; the sums are taken in extended precision, where the
// difference of two far-off doubles cannot overflow.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &rect)
{
    using Wide = long double;
    // Each edge gives a fraction t of the way from a to b. For (-10,5)-(30,5) in a rectangle from
    // (0,0) to (20,10), the left edge gives -10/-40 = 0.25 and the right edge 30/40 = 0.75, so the
    // ends become (0,5) and (20,5).
    const Wide ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const Wide dx = bx - ax;
    const Wide dy = by - ay;
    const Wide p[] = {-dx, dx, -dy, dy};
    const Wide q[] = {ax - rect.left(), rect.right() - ax, ay - rect.top(), rect.bottom() - ay};
    const Wide edges[] = {rect.left(), rect.right(), rect.top(), rect.bottom()};
    Wide t0 = 0;
    Wide t1 = 1;
    int entering = -1;
    int leaving = -1;
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge never crosses it, so there is no t to divide for: it is
        // either outside that edge altogether or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const Wide t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t0) {
                t0 = t;
                entering = i;
            }
        } else if (t < t1) {
            t1 = t;
            leaving = i;
        }
        if (t0 > t1)
            return false;
    }
    // Edges 0 and 1 are vertical and fix x; 2 and 3 are horizontal and fix y. The divisor cannot
    // be zero, because an edge parallel to the segment is never recorded as a cut.
    const auto onEdge = [&](Wide x, Wide y, int edge) {
        const Wide at = edges[edge];
        if (edge < 2)
            return QPointF(double(at), double(y + (at - x) * (dy / dx)));
        return QPointF(double(x + (at - y) * (dx / dy)), double(at));
    };
    // Both cuts start from the copies of the original ends, so moving a does not disturb b. An end
    // that no edge cut keeps its exact coordinates.
    if (entering >= 0)
        a = onEdge(ax, ay, entering);
    if (leaving >= 0)
        b = onEdge(bx, by, leaving);
    return true;
}

// Adds up one bit for each button, so left and right together give 3. Buttons other than these
// three give 0.
short buttonCode(Qt::MouseButtons buttons)
{
    short code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

short shiftCode(Qt::KeyboardModifiers modifiers)
{
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// Circles wider than this are not drawn: on any screen they are indistinguishable from straight
// edges, and the rasteriser's fixed-point coordinates would overflow.
constexpr double kLargestRadius = 1e6;

} // namespace

// The column is stored unchecked; print() treats anything below 1 as column 1.
PrintItem PrintItem::tab(int column)
{
    PrintItem item;
    item.mColumn = column;
    return item;
}

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent)
{
    // The surface paints all of itself: background, picture, retained image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are reported with no button held too.
    setMouseTracking(true);
}

DrawingSurface::~DrawingSurface() = default;

// A border of 2 turns a 100 x 50 widget into an area of 96 x 46 at (2, 2). A widget smaller than
// its borders gives an empty area, which callers have to expect.
QRect DrawingSurface::innerRect() const { return rect().adjusted(mBorder, mBorder, -mBorder, -mBorder); }

void DrawingSurface::setBorderWidth(int pixels)
{
    mBorder = std::max(0, pixels);
    update();
}

void DrawingSurface::setDrawWidth(int pixels)
{
    // Thrown before the assignment, so a refused width leaves the old one in force.
    if (pixels < 1 || pixels > 32767)
        throw Error::invalidPropertyValue();
    mDrawWidth = pixels;
}

OleColor DrawingSurface::foreColor() const
{
    // Until a colour is set, the palette is asked each time, so a palette change carries through
    // to later drawing.
    return mForeColor.value_or(fromQColor(palette().color(QPalette::WindowText)));
}

// No repaint is needed: what is already on the retained image keeps its colour.
void DrawingSurface::setForeColor(OleColor color) { mForeColor = color; }

OleColor DrawingSurface::backColor() const { return mBackColor.value_or(fromQColor(palette().color(QPalette::Window))); }

void DrawingSurface::setBackColor(OleColor color)
{
    // The back colour is not part of the retained image, so a repaint is enough and the drawing
    // survives.
    mBackColor = color;
    update();
}

void DrawingSurface::cls()
{
    // Cleared, not released: the image keeps the size it has grown to.
    if (!mRetained.isNull())
        mRetained.fill(Qt::transparent);
    mPrintPosition = QPointF();
    // The event needs the old text, so it is built before the runs go; it is sent after, so that a
    // reader who asks in response finds the surface empty.
    if (!mPrintedRuns.empty() && QAccessible::isActive()) {
        QAccessibleTextRemoveEvent removed(this, 0, printedText());
        mPrintedRuns.clear();
        QAccessible::updateAccessibility(&removed);
    }
    mPrintedRuns.clear();
    update();
}

QString DrawingSurface::printedText() const
{
    std::vector<const PrintedRun *> runs;
    runs.reserve(mPrintedRuns.size());
    for (const PrintedRun &run : mPrintedRuns)
        runs.push_back(&run);
    // Sorted by line, then from left to right. The stable sort keeps runs at the same position in
    // the order they were printed.
    std::stable_sort(runs.begin(), runs.end(), [](const PrintedRun *a, const PrintedRun *b) {
        return a->position.y() != b->position.y() ? a->position.y() < b->position.y() : a->position.x() < b->position.x();
    });
    QString text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Runs share a line only when their y is equal. "b" at (40,0), "a" at (0,0) and "c" at
        // (0,16) read as "ab", a line break, "c". Blank printed lines leave no run and so no extra
        // break.
        if (i > 0 && runs[i]->position.y() != runs[i - 1]->position.y())
            text += QLatin1Char('\n');
        text += runs[i]->text;
    }
    return text;
}

// Going to User freezes the present size as the scale: 96 pixels in twips become 0 to 1440, and a
// later resize stretches those units. It goes through scale(), which throws when the inner area
// has no width or height.
void DrawingSurface::setScaleMode(ScaleMode mode)
{
    switch (mode) {
    case ScaleMode::User:
        // A user scale that keeps the present units.
        if (mScaleMode != ScaleMode::User)
            scale(0, 0, scaleWidth(), scaleHeight());
        break;
    case ScaleMode::Twips:
    case ScaleMode::Pixels:
        mScaleMode = mode;
        // The user width and height may stay as they were, since they are read only in User mode.
        mScaleLeft = mScaleTop = 0;
        break;
    default:
        throw Error::invalidPropertyValue();
    }
}

void DrawingSurface::scale(double x1, double y1, double x2, double y2)
{
    const double width = x2 - x1;
    const double height = y2 - y1;
    // Checked before anything is stored, so a failed call keeps the old scale. The conversions
    // divide by these spans, hence no zero. Negative spans are allowed: with (0,100)-(200,0), y
    // grows upwards, 100 lying at the top edge and 0 at the bottom.
    if (!finite(width) || !finite(height) || width == 0 || height == 0)
        throw Error::invalidProcedureCall();
    mScaleMode = ScaleMode::User;
    mScaleLeft = x1;
    mScaleTop = y1;
    mScaleWidth = width;
    mScaleHeight = height;
}

double DrawingSurface::scaleWidth() const
{
    const int pixels = innerRect().width();
    return mScaleMode == ScaleMode::User ? mScaleWidth : mScaleMode == ScaleMode::Twips ? pixelsToTwips(pixels) : pixels;
}

double DrawingSurface::scaleHeight() const
{
    const int pixels = innerRect().height();
    return mScaleMode == ScaleMode::User ? mScaleHeight : mScaleMode == ScaleMode::Twips ? pixelsToTwips(pixels) : pixels;
}

// The result counts from the inner corner, not the widget's, and is not rounded. Extreme input can
// make it infinite or not a number, so the drawing methods test it before use.
QPointF DrawingSurface::toPixels(double x, double y) const
{
    switch (mScaleMode) {
    case ScaleMode::User: {
        const QRect inner = innerRect();
        return {(x - mScaleLeft) * inner.width() / mScaleWidth, (y - mScaleTop) * inner.height() / mScaleHeight};
    }
    case ScaleMode::Twips:
        return {twipsToPixelsF(x), twipsToPixelsF(y)};
    default:
        return {x, y};
    }
}

// A length, so the scale's origin plays no part. The absolute value is for user scales that run
// from right to left.
double DrawingSurface::horizontalPixels(double length) const
{
    switch (mScaleMode) {
    case ScaleMode::User:
        return std::abs(length * innerRect().width() / mScaleWidth);
    case ScaleMode::Twips:
        return std::abs(twipsToPixelsF(length));
    default:
        return std::abs(length);
    }
}

QPointF DrawingSurface::toUnits(QPointF pixels) const
{
    switch (mScaleMode) {
    case ScaleMode::User: {
        const QRect inner = innerRect();
        // An inner area without extent would divide by zero; the scale's own corner is reported
        // instead.
        const double x = inner.width() > 0 ? pixels.x() * mScaleWidth / inner.width() : 0;
        const double y = inner.height() > 0 ? pixels.y() * mScaleHeight / inner.height() : 0;
        return {mScaleLeft + x, mScaleTop + y};
    }
    case ScaleMode::Twips:
        return {pixelsToTwips(pixels.x()), pixelsToTwips(pixels.y())};
    default:
        return pixels;
    }
}

QColor DrawingSurface::colorOf(std::optional<OleColor> color) const { return toQColor(color.value_or(foreColor())); }

void DrawingSurface::ensureImage()
{
    const QSize inner = innerRect().size();
    if (mRetained.width() >= inner.width() && mRetained.height() >= inner.height())
        return;
    // Each dimension grows by itself: a 200 x 100 image and an inner area of 150 x 120 give 200 x
    // 120.
    QImage grown(std::max(mRetained.width(), inner.width()), std::max(mRetained.height(), inner.height()),
                 QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!mRetained.isNull()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, mRetained);
    }
    mRetained = std::move(grown);
}

// Takes a function that paints with the inner corner as its origin, which is also the image's. The
// touched rectangle is in the same coordinates and leaves out the pen's thickness.
template <class Draw>
void DrawingSurface::drawRetained(const QRectF &touched, Draw draw)
{
    ensureImage();
    const QRect inner = innerRect();
    if (inner.isEmpty())
        return;
    {
        QPainter painter(&mRetained);
        // An image larger than the inner area has a hidden part. Without the clip, strokes made
        // now would land there and appear when the window grows.
        if (mRetained.size() != inner.size())
            painter.setClipRect(QRect(QPoint(), inner.size()));
        draw(painter);
    }
    // The margin makes room for the pen around the bare geometry. The rectangle is then moved from
    // image to widget coordinates and kept off the border.
    const int margin = mDrawWidth + 1;
    update(touched.toAlignedRect().adjusted(-margin, -margin, margin, margin).translated(inner.topLeft()) & inner);
}

void DrawingSurface::pSet(double x, double y, std::optional<OleColor> color)
{
    const QPointF at = toPixels(x, y);
    // A thick point centred just outside the edge still shows in part, so the test allows for the
    // pen's width.
    const double reach = mDrawWidth + 1;
    if (!finite(at) || !QRectF(QPointF(), QSizeF(innerRect().size())).adjusted(-reach, -reach, reach, reach).contains(at))
        return;
    const QPen pen(colorOf(color), mDrawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    drawRetained(QRectF(at, at), [&](QPainter &painter) {
        painter.setPen(pen);
        painter.drawPoint(at);
    });
}

void DrawingSurface::line(double x1, double y1, double x2, double y2, std::optional<OleColor> color)
{
    QPointF a = toPixels(x1, y1);
    QPointF b = toPixels(x2, y2);
    const double reach = mDrawWidth + 1;
    // Cutting this far outside keeps the round caps of cut ends out of sight: with a width of 4
    // the cut lies 5 pixels out and the cap reaches back only 2.
    const QRectF area = QRectF(QPointF(), QSizeF(innerRect().size())).adjusted(-reach, -reach, reach, reach);
    if (!finite(a) || !finite(b) || !clipSegment(a, b, area))
        return;
    const QPen pen(colorOf(color), mDrawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    drawRetained(QRectF(a, b).normalized(), [&](QPainter &painter) {
        painter.setPen(pen);
        if (a == b)
            painter.drawPoint(a);
        else
            painter.drawLine(a, b);
    });
}

void DrawingSurface::circle(double x, double y, double radius, std::optional<OleColor> color)
{
    // Comes first, so a negative radius raises the error even where the circle would not show. A
    // radius that is not a number passes here and is dropped by the finite test below.
    if (radius < 0)
        throw Error::invalidProcedureCall();
    const QPointF centre = toPixels(x, y);
    const double r = horizontalPixels(radius);
    if (!finite(centre) || !finite(r) || r > kLargestRadius)
        return;
    const double reach = r + mDrawWidth + 1;
    const QRectF bounds(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach);
    if (!bounds.intersects(QRectF(QPointF(), QSizeF(innerRect().size()))))
        return;
    // pSet() converts units itself, so it gets the original x and y, not the pixel centre.
    if (r == 0) {
        pSet(x, y, color);
        return;
    }
    const QPen pen(colorOf(color), mDrawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    drawRetained(bounds, [&](QPainter &painter) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
    });
}

QFont DrawingSurface::printFont() const { return mPrintFont.value_or(font()); }

double DrawingSurface::fontSize() const
{
    // The size asked for is returned as it was set, because the font holds whole pixels: 10 points
    // become 13 pixels, which would read back as 9.75.
    if (mFontSize)
        return *mFontSize;
    const QFont current = printFont();
    // Fonts are set in pixels at 96 dpi.
    return current.pixelSize() > 0 ? current.pixelSize() * 72.0 / 96.0 : current.pointSizeF();
}

void DrawingSurface::setFontSize(double points)
{
    if (!finite(points) || points <= 0 || points > 2160)
        throw Error::invalidPropertyValue();
    // Starts from the current print font to keep its face and style. From here on the print font
    // is a copy of its own and no longer follows the widget's font.
    QFont font = printFont();
    font.setPixelSize(std::max(1, qRound(pointsToPixels(points))));
    mPrintFont = font;
    mFontSize = points;
}

void DrawingSurface::setPicture(const Picture &picture)
{
    mPicture = picture;
    update();
    pictureChanged();
}

double DrawingSurface::averageCharWidth() const { return QFontMetricsF(printFont()).averageCharWidth(); }

void DrawingSurface::print(std::initializer_list<PrintItem> items, LineEnd end)
{
    // The whole Print is announced as one text, with a space for each tab, instead of item by
    // item.
    QString printed;
    for (const PrintItem &item : items)
        printed += item.isTab() ? QStringLiteral(" ") : item.text();
    if (Announcer *announcer = Application::announcer())
        announcer->shown(this, printed.trimmed(), Announcer::Change::Adds);
    for (const PrintItem &item : items) {
        if (item.isTab()) {
            // With an average width of 7 pixels, column 5 starts at 28. The small tolerance below
            // absorbs rounding in summed text widths, which could otherwise push a tab to the
            // present position onto the next line.
            const double target = (std::max(item.column(), 1) - 1) * averageCharWidth();
            if (mPrintPosition.x() > target + 1e-6)
                newLine();
            mPrintPosition.setX(target);
        } else {
            printText(item.text());
        }
    }
    if (end == LineEnd::NewLine)
        newLine();
}

void DrawingSurface::newLine()
{
    // The step is the line spacing of the font in force now, whatever sizes were printed earlier
    // on the line.
    mPrintPosition = QPointF(0, mPrintPosition.y() + QFontMetricsF(printFont()).lineSpacing());
}

void DrawingSurface::printText(const QString &text)
{
    if (text.isEmpty())
        return;
    const QFont font = printFont();
    const QFontMetricsF metrics(font);
    const QPointF at = mPrintPosition;
    // The full text is recorded, even where it runs past an edge and is not drawn.
    mPrintedRuns.push_back({at.toPoint(), text});
    if (QAccessible::isActive()) {
        const QString printed = printedText();
        // Between clearings the position moves right or down, so the new run comes last in the
        // whole text. After "ab", printing "cd" on the same line inserts at 4 - 2 = 2.
        QAccessibleTextInsertEvent inserted(this, int(printed.size() - text.size()), text);
        QAccessible::updateAccessibility(&inserted);
    }

    // Only what can show is measured and drawn: the rest of a long text lies past the right edge,
    // and the print position is then only known to be past it.
    const QSize inner = innerRect().size();
    const double room = inner.width() - at.x();
    constexpr qsizetype kChunk = 256;
    qsizetype shown = 0;
    double advance = 0;
    // Stops after the chunk that crosses the edge: 1000 characters of 8 pixels with room for 600
    // measure one chunk, 2048 pixels. A start already past the edge measures nothing.
    while (shown < text.size() && advance <= room) {
        qsizetype length = std::min(kChunk, text.size() - shown);
        // Takes one more unit where a chunk would split a surrogate pair.
        if (shown + length < text.size() && text.at(shown + length - 1).isHighSurrogate())
            ++length;
        advance += metrics.horizontalAdvance(text.mid(shown, length));
        shown += length;
    }
    // Set before the early return, so that later items continue from here even when this one is
    // not drawn.
    mPrintPosition.setX(at.x() + advance);
    if (at.y() >= inner.height() || at.x() >= inner.width())
        return;
    const QString visible = text.left(shown);
    const QPen pen(colorOf(std::nullopt));
    drawRetained(QRectF(at, QSizeF(advance, metrics.height())), [&](QPainter &painter) {
        painter.setFont(font);
        painter.setPen(pen);
        // Text is drawn from its baseline, while the print position is the top of the line; the
        // ascent bridges the two.
        painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), visible);
    });
}

QImage DrawingSurface::image() const
{
    QImage shown(innerRect().size(), QImage::Format_RGB32);
    // An empty inner area gives a null image, which cannot be painted on.
    if (shown.isNull())
        return shown;
    shown.fill(toQColor(backColor()));
    QPainter painter(&shown);
    if (!mPicture.isNull())
        painter.drawImage(0, 0, mPicture.image());
    if (!mRetained.isNull())
        painter.drawImage(0, 0, mRetained);
    return shown;
}

void DrawingSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect inner = innerRect();
    const QRect dirty = event->rect() & inner;
    if (!dirty.isEmpty()) {
        painter.fillRect(dirty, toQColor(backColor()));
        painter.setClipRect(dirty);
        if (!mPicture.isNull())
            painter.drawImage(inner.topLeft(), mPicture.image());
        if (!mRetained.isNull()) {
            // From widget to image coordinates and cut to the image: with a border of 2, a dirty
            // area at (2, 2) reads from (0, 0).
            const QRect source = dirty.translated(-inner.topLeft()) & mRetained.rect();
            if (!source.isEmpty())
                painter.drawImage(source.translated(inner.topLeft()), mRetained, source);
        }
        // The border lies outside the inner area, so the clip has to go before it is drawn.
        painter.setClipping(false);
    }
    if (mBorder >= 2) {
        // The sunken border: shadow and dark shadow above and left, highlight and light below and right.
        const auto edge = [&](int inset, OleColor topLeft, OleColor bottomRight) {
            const QRect e = rect().adjusted(inset, inset, -inset, -inset);
            painter.fillRect(QRect(e.left(), e.top(), e.width(), 1), toQColor(topLeft));
            painter.fillRect(QRect(e.left(), e.top(), 1, e.height()), toQColor(topLeft));
            // The lower and right lines start one pixel in, leaving the bottom-left and top-right
            // corners to the upper-left colour.
            painter.fillRect(QRect(e.left() + 1, e.bottom(), e.width() - 1, 1), toQColor(bottomRight));
            painter.fillRect(QRect(e.right(), e.top() + 1, 1, e.height() - 1), toQColor(bottomRight));
        };
        edge(0, SystemColor::ButtonShadow, SystemColor::ButtonHighlight);
        edge(1, SystemColor::ThreeDDarkShadow, SystemColor::ThreeDLight);
    } else if (mBorder == 1) {
        // A single line in the window-frame colour, as a label's border.
        painter.setPen(toQColor(SystemColor::WindowFrame));
        // A one-pixel outline covers one pixel more than its rectangle each way, hence the reduced
        // size.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A surface that was never drawn on keeps no image.
    if (!mRetained.isNull())
        ensureImage();
}

void DrawingSurface::emitMouse(void (DrawingSurface::*signal)(short, short, float, float), short button,
                               QMouseEvent *event)
{
    event->accept();
    // With a border of 2, a pointer at (32, 17) is 30 and 15 pixels in, or 450 and 225 twips. A
    // drag beyond the left or top edge gives negative pixel offsets.
    const QPointF units = toUnits(event->position() - innerRect().topLeft());
    (this->*signal)(button, shiftCode(event->modifiers()), float(units.x()), float(units.y()));
}

void DrawingSurface::mousePressEvent(QMouseEvent *event) { emitMouse(&DrawingSurface::MouseDown, buttonCode(event->button()), event); }

// A move has no button of its own, so the held ones are reported; press and release name the
// button that changed.
void DrawingSurface::mouseMoveEvent(QMouseEvent *event) { emitMouse(&DrawingSurface::MouseMove, buttonCode(event->buttons()), event); }

void DrawingSurface::mouseReleaseEvent(QMouseEvent *event) { emitMouse(&DrawingSurface::MouseUp, buttonCode(event->button()), event); }

} // namespace forms

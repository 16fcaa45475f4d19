#pragma once

#include "files/Picture.h"
#include "forms/basics/Colors.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <vector>

namespace forms {

// One item of a Print: a text printed at the print position, or a move to a column.
class PrintItem {
public:
    PrintItem(const QString &text) : mText(text) {}
    PrintItem(const char *text) : mText(QString::fromUtf8(text)) {}

    // Moves the print position to column n of the line: columns count from 1 at the left edge,
    // in the width of the font's average character. A position already past it goes to column n
    // of the next line.
    static PrintItem tab(int column);

    bool isTab() const { return mColumn.has_value(); }
    int column() const { return mColumn.value_or(1); }
    const QString &text() const { return mText; }

private:
    PrintItem() = default;
    QString mText;
    std::optional<int> mColumn;
};

inline PrintItem Tab(int column) { return PrintItem::tab(column); }

// Whether a Print ends its line (the usual case) or leaves the print position behind its last item.
enum class LineEnd { NewLine, Stay };

// A text that a Print put on the surface, where it starts (pixels from the inner top-left corner).
// Kept until Cls, so that automation and assistive tools can read what the surface shows.
struct PrintedRun {
    QPoint position;
    QString text;

    bool operator==(const PrintedRun &) const = default;
};

// The units of a drawing surface's coordinates.
enum class ScaleMode : int {
    User = 0,  // set by scale()
    Twips = 1,
    Pixels = 3,
};

// What forms and picture boxes draw and print on. Everything drawn or printed goes into a retained
// image, shown over the background colour and the background picture, so it survives the window
// being covered, minimised or resized. Drawing is cut off at the inner area (inside the border).
//
// Coordinates are in the surface's current units: twips (scale mode 1, the default), pixels
// (scale mode 3) or a user scale set by scale(), all measured from the inner top-left corner.
class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget *parent);
    ~DrawingSurface() override;

    // The area inside the border, in the widget's pixels.
    QRect innerRect() const;

    // Pen width of PSet, Line and Circle, in pixels (1 or more; otherwise "invalid property value").
    int drawWidth() const { return mDrawWidth; }
    void setDrawWidth(int pixels);

    // The colour of every drawing and print that is given no colour of its own.
    OleColor foreColor() const;
    void setForeColor(OleColor color);

    OleColor backColor() const;
    void setBackColor(OleColor color);

    // AutoRedraw. What is drawn and printed is kept in the retained image either way, so a
    // covered surface never loses it; the value is only kept, for the programs that read it back.
    bool autoRedraw() const { return mAutoRedraw; }
    void setAutoRedraw(bool autoRedraw) { mAutoRedraw = autoRedraw; }

    // Erases everything drawn and printed, leaving the background colour and picture, and puts the
    // print position back at the top-left corner.
    void cls();

    // Scale mode: a user scale, twips or pixels. Setting twips or pixels ends a user scale; setting
    // User makes the present units a user scale; a value outside these raises "invalid property value".
    ScaleMode scaleMode() const { return mScaleMode; }
    void setScaleMode(ScaleMode mode);
    // A user scale: the inner area runs from (x1, y1) at its top-left corner to (x2, y2) at its
    // bottom-right one. Corners that span nothing raise "invalid procedure call".
    void scale(double x1, double y1, double x2, double y2);
    // The inner area's size in the current units.
    double scaleWidth() const;
    double scaleHeight() const;

    // A point at the draw width.
    void pSet(double x, double y, std::optional<OleColor> color = std::nullopt);
    void line(double x1, double y1, double x2, double y2, std::optional<OleColor> color = std::nullopt);
    // A circle, round on screen, its radius in horizontal units. A radius of 0 leaves a point; a
    // negative one raises "invalid procedure call".
    void circle(double x, double y, double radius, std::optional<OleColor> color = std::nullopt);

    // The font that Print uses; at first the widget's own. Changing it leaves printed text alone.
    QFont printFont() const;
    double fontSize() const;
    // In points, above 0 and up to 2160; otherwise "invalid property value".
    void setFontSize(double points);

    // The background picture, drawn from the inner top-left corner under what is drawn and printed.
    const Picture &picture() const { return mPicture; }
    void setPicture(const Picture &picture);

    // Prints the items one after another at the print position, in the print font and the fore
    // colour, then ends the line unless asked to stay. An empty Print only ends the line. Text
    // beyond the right or bottom edge is cut off.
    void print(std::initializer_list<PrintItem> items, LineEnd end = LineEnd::NewLine);
    // The print position, in pixels from the inner top-left corner.
    QPointF printPosition() const { return mPrintPosition; }
    const std::vector<PrintedRun> &printedRuns() const { return mPrintedRuns; }
    // What has been printed since the last Cls as lines of text, top to bottom, each line's runs
    // left to right: what assistive tools read on the surface.
    QString printedText() const;

    // What the inner area shows: background, picture, and everything drawn and printed.
    QImage image() const;

signals:
    // Button: 1 left, 2 right, 4 middle (MouseMove: every button held). Shift: 1 Shift, 2 Ctrl,
    // 4 Alt. X, Y: the pointer in the current units from the inner top-left corner. While a button
    // is held the surface keeps the mouse, so a drag that leaves it still reports here.
    void MouseDown(short button, short shift, float x, float y);
    void MouseMove(short button, short shift, float x, float y);
    void MouseUp(short button, short shift, float x, float y);

protected:
    // After the background picture changed.
    virtual void pictureChanged() {}

    // Picture boxes stand in a sunken two-pixel border; forms have none.
    void setBorderWidth(int pixels);
    int borderWidth() const { return mBorder; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF toPixels(double x, double y) const;
    double horizontalPixels(double length) const;
    QPointF toUnits(QPointF pixels) const;
    QColor colorOf(std::optional<OleColor> color) const;
    // The retained image grows with the inner area and never shrinks, so that what was drawn
    // comes back when a shrunk window grows again.
    void ensureImage();
    // Paints on the retained image, cut off at the inner area, and repaints the part it touched.
    template <class Draw>
    void drawRetained(const QRectF &touched, Draw draw);
    void emitMouse(void (DrawingSurface::*signal)(short, short, float, float), short button, QMouseEvent *event);
    void printText(const QString &text);
    void newLine();
    double averageCharWidth() const;

    QImage mRetained;
    int mBorder = 0;
    int mDrawWidth = 1;
    bool mAutoRedraw = false;
    std::optional<OleColor> mForeColor;
    std::optional<OleColor> mBackColor;
    ScaleMode mScaleMode = ScaleMode::Twips;
    double mScaleLeft = 0;
    double mScaleTop = 0;
    double mScaleWidth = 0;
    double mScaleHeight = 0;
    std::optional<QFont> mPrintFont;
    std::optional<double> mFontSize;
    Picture mPicture;
    QPointF mPrintPosition;
    std::vector<PrintedRun> mPrintedRuns;
};

} // namespace forms

/*
 * Draws on a picture box or a form, takes the result as an image, and looks for the pixels of one
 * colour to learn where the drawing landed. The picture box tests share a fixture that builds a
 * fresh form for each of them, so scale, draw width and colours start from the layout. Tests that
 * drive the mouse or grab what is on the screen show the form first; the others read the surface's
 * own image without a window. Mouse events are gathered in a list as they arrive and compared with
 * the expected sequence.
 */
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/PictureBox.h"
#include "core/RuntimeError.h"
#include "testing/Driving.h"
#include "testing/Mouse.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using namespace forms;
namespace drive = forms::testing;

// Red sits in the lowest byte and blue in the third, the reverse of a QRgb, so comparisons with
// pixels go through toQColor.
constexpr OleColor kRed = 0x000000FF;
constexpr OleColor kBlue = 0x00FF0000;

// A pad of the drawing program's size (193 x 129 pixels, 189 x 125 inside its border) beside a button.
const Layout kPadForm{
    {"frmPad", formRow, 0, 0, 4680, 2370, "pad"},
    {
        {"cmdBeside", kind<CommandButton>, 3360, 360, 975, 495, "beside", {.tabIndex = 1}},
        {"picPad", kind<PictureBox>, 240, 120, 2895, 1935, "", {.tabIndex = 0}, {.drawWidth = 2}},
    },
};

// The smallest rectangle that holds every pixel of the colour; empty when there is none.
QRect inkBounds(const QImage &image, OleColor color)
{
    // The masks below leave the alpha byte out of the comparison. The rectangle starts null, and
    // uniting a null rectangle with a pixel gives just that pixel.
    const QRgb wanted = toQColor(color).rgb();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Counts exact matches only, so a pixel blended with its neighbour's colour is not counted. Unlike
// the bounds, the count also notices gaps and stray pixels.
int countOf(const QImage &image, OleColor color)
{
    const QRgb wanted = toQColor(color).rgb() & 0xFFFFFF;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == wanted;
    return count;
}

class DrawingSurfaceTest : public ::testing::Test {
protected:
    std::unique_ptr<Form> form = std::make_unique<Form>(kPadForm);
    // Looked up in the form, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    PictureBox *pad = form->control<PictureBox>("picPad");
};

TEST_F(DrawingSurfaceTest, InnerAreaLiesInsideTheBorderAndMeasuresInTheCurrentUnits)
{
    // The border takes 2 pixels on each side: 193 - 4 = 189 and 129 - 4 = 125. A pixel is 15
    // twips, so the inner width is 2835 twips.
    EXPECT_EQ(pad->size(), QSize(193, 129));
    EXPECT_EQ(pad->innerRect(), QRect(2, 2, 189, 125));
    EXPECT_EQ(pad->scaleMode(), ScaleMode::Twips);
    EXPECT_EQ(pad->scaleWidth(), 189 * 15);
    EXPECT_EQ(pad->scaleHeight(), 125 * 15);
    // Setting a scale of one's own switches the mode to User; choosing a mode afterwards drops
    // that scale again.
    pad->scale(0, 0, 10, 10);
    EXPECT_EQ(pad->scaleMode(), ScaleMode::User);
    EXPECT_EQ(pad->scaleWidth(), 10);
    EXPECT_EQ(pad->scaleHeight(), 10);
    pad->setScaleMode(ScaleMode::Pixels);
    EXPECT_EQ(pad->scaleWidth(), 189);
    pad->setScaleMode(ScaleMode::Twips);
    EXPECT_EQ(pad->scaleHeight(), 125 * 15);
}

TEST_F(DrawingSurfaceTest, PointsLandWhereTheScaleSays)
{
    struct Case {
        const char *scale;
        double x, y;
        QPointF pixel; // centre of the dot, inner pixels
    };
    // Expected pixels are the share of the inner area: 2 of 10 units across is 0.2 * 189 = 37.8,
    // and 8 of 10 down is 0.8 * 125 = 100. In twips, 1500 / 15 = 100.
    const Case cases[] = {
        {"user", 0, 0, {0, 0}},          {"user", 10, 10, {189, 125}},  {"user", 5, 5, {94.5, 62.5}},
        {"user", 2, 8, {37.8, 100}},     {"twips", 1500, 750, {100, 50}}, {"twips", 0, 1875, {0, 125}},
        {"pixels", 20, 30, {20, 30}},
    };
    for (const Case &c : cases) {
        // Without this the dot of the case before would widen the bounds.
        pad->cls();
        if (QString(c.scale) == "user")
            pad->scale(0, 0, 10, 10);
        else
            pad->setScaleMode(QString(c.scale) == "twips" ? ScaleMode::Twips : ScaleMode::Pixels);
        pad->pSet(c.x, c.y, kRed);
        const QRect bounds = inkBounds(pad->image(), kRed);
        ASSERT_FALSE(bounds.isEmpty()) << c.scale << ' ' << c.x << ',' << c.y;
        // A dot of draw width 2 around its point, cut off at the edges.
        const QPointF centre((bounds.left() + bounds.right() + 1) / 2.0, (bounds.top() + bounds.bottom() + 1) / 2.0);
        // The tolerance covers dots cut at an edge: at (189, 125) only pixel (188, 124) is left,
        // whose centre is (188.5, 124.5).
        EXPECT_NEAR(centre.x(), c.pixel.x(), 1) << c.scale << ' ' << c.x << ',' << c.y;
        EXPECT_NEAR(centre.y(), c.pixel.y(), 1) << c.scale << ' ' << c.x << ',' << c.y;
        EXPECT_LE(bounds.width(), 2);
        EXPECT_LE(bounds.height(), 2);
    }
}

TEST_F(DrawingSurfaceTest, CircleIsRoundOnScreenWithItsRadiusInHorizontalUnits)
{
    // The units are deliberately unequal, 18.9 pixels across and 12.5 down. The circle reaches
    // from about 24.7 to 100.3 down the pad, so no edge cuts it and its bounds measure it whole.
    pad->scale(0, 0, 10, 10);
    pad->circle(5, 5, 2, kRed);
    const QRect bounds = inkBounds(pad->image(), kRed);
    // 2 horizontal units are 37.8 pixels; a vertical radius would be 25.
    EXPECT_NEAR(bounds.width(), 2 * 37.8 + 2, 2);
    EXPECT_NEAR(bounds.height(), bounds.width(), 1);
    EXPECT_NEAR(bounds.center().x(), 94.5, 1.5);
    EXPECT_NEAR(bounds.center().y(), 62.5, 1.5);

    pad->cls();
    // A radius of 0 is valid and leaves a dot no larger than the pen.
    pad->circle(5, 5, 0, kBlue);
    const QRect dot = inkBounds(pad->image(), kBlue);
    EXPECT_FALSE(dot.isEmpty());
    EXPECT_LE(dot.width(), 2);
    EXPECT_LE(dot.height(), 2);
}

TEST_F(DrawingSurfaceTest, DrawingsWithoutAColourUseTheForeColour)
{
    pad->setScaleMode(ScaleMode::Pixels);
    pad->setForeColor(kBlue);
    pad->line(10, 10, 60, 10);
    pad->line(10, 40, 60, 40, kRed);
    pad->pSet(100, 100);
    const QImage shown = pad->image();
    // A pen of width 2 at 10 covers pixels 9 and 10, so the line from 10 to 60 fills columns 9 to
    // 60, which is 52. The union is the one rectangle around the blue line and the blue dot, as
    // inkBounds gives it.
    EXPECT_EQ(inkBounds(shown, kBlue), QRect(9, 9, 52, 2) | QRect(99, 99, 2, 2));
    EXPECT_EQ(inkBounds(shown, kRed), QRect(9, 39, 52, 2));
}

TEST_F(DrawingSurfaceTest, DrawingIsCutOffAtTheInnerArea)
{
    drive::showAndWait(form.get());
    // The border as it looks with nothing drawn, to compare with after the drawing.
    const QImage before = pad->grab().toImage();
    pad->setScaleMode(ScaleMode::Pixels);
    // A wide pen makes each shape spill over: the circle is centred on the inner corner, the line
    // passes both sides, and the dot lies just beyond the last inner pixel (188, 124).
    pad->setDrawWidth(9);
    pad->circle(0, 0, 120, kRed);
    pad->line(-50, 60, 500, 60, kRed);
    pad->pSet(189, 125, kRed);
    // What is drawn is on the screen before its edges are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countOf(pad->grab().toImage(), kRed) > 0; }, 5000));
    const QImage after = pad->grab().toImage();
    // The loops index by widget pixel, so the image must have one pixel for each.
    ASSERT_EQ(after.size(), QSize(193, 129));
    // Rows 0, 1, 127 and 128, and below columns 0, 1, 191 and 192, are the border's 2 pixels on
    // each side.
    for (int x = 0; x < 193; ++x)
        for (int y : {0, 1, 127, 128})
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << ',' << y;
    for (int y = 0; y < 129; ++y)
        for (int x : {0, 1, 191, 192})
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << ',' << y;
    // The line runs from edge to edge of the inner area.
    EXPECT_EQ(after.pixelColor(2, 62), toQColor(kRed));
    // Column 190 is the last inner one, and row 62 is inner row 60 plus the border's 2.
    EXPECT_EQ(after.pixelColor(190, 62), toQColor(kRed));
}

TEST_F(DrawingSurfaceTest, FarOffOrInvalidCoordinatesDrawOnlyWhatLiesInside)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    pad->setScaleMode(ScaleMode::Pixels);
    pad->line(-huge, 50, huge, 50, kRed);
    // Both ends lie far outside, yet the part between them fills the whole width, in rows 49 and
    // 50.
    EXPECT_EQ(inkBounds(pad->image(), kRed), QRect(0, 49, 189, 2));
    pad->cls();
    pad->line(-1e12, -1e12, 1e12, 1e12, kRed); // the diagonal through the corner
    // Around (125, 125) the pen covers columns and rows 124 and 125. Row 125 is outside but column
    // 125 is not, hence 126 by 125.
    EXPECT_EQ(inkBounds(pad->image(), kRed), QRect(0, 0, 126, 125));
    EXPECT_EQ(pad->image().pixelColor(60, 60), toQColor(kRed));
    pad->cls();
    // Ends at the largest doubles still draw, and nothing fails.
    const double largest = std::numeric_limits<double>::max();
    // The distance between these ends exceeds the largest double, so a plain subtraction gives
    // infinity. Only some ink is asked for, not exact pixels.
    pad->line(-largest, -largest, largest, largest, kRed);
    EXPECT_GT(countOf(pad->image(), kRed), 0);
    pad->cls();
    // One invalid end drops the whole line, even though the other end lies inside.
    pad->line(nan, 10, 20, 10, kBlue);
    pad->pSet(huge, huge, kBlue);
    pad->circle(huge, 0, 1, kBlue);
    // The centre is on the pad's corner, but the outline passes far away, so nothing shows.
    pad->circle(0, 0, huge, kBlue);
    pad->pSet(nan, 3, kBlue);
    EXPECT_EQ(countOf(pad->image(), kBlue), 0);
    // The whole pad now spans 1e-300 units, which puts the point (1, 1) about 1.9e302 pixels away;
    // the line still starts at the visible corner.
    pad->scale(0, 0, 1e-300, 1e-300);
    pad->line(0, 0, 1, 1, kBlue);
    EXPECT_GT(countOf(pad->image(), kBlue), 0);
}

TEST_F(DrawingSurfaceTest, BadArgumentsRaiseRuntimeErrorsAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        std::function<void()> call;
        int number;
    };
    // Refused property values raise 380, refused arguments of scale and circle raise 5. The scale
    // from (3, 4) to (10, 4) has a width but no height.
    const Case cases[] = {
        {"scale mode 2", [&] { pad->setScaleMode(static_cast<ScaleMode>(2)); }, 380},
        {"scale spanning no width", [&] { pad->scale(0, 0, 0, 10); }, 5},
        {"scale spanning no height", [&] { pad->scale(3, 4, 10, 4); }, 5},
        {"scale to nan", [&] { pad->scale(0, 0, 10, nan); }, 5},
        {"negative radius", [&] { pad->circle(1, 1, -1); }, 5},
        {"draw width 0", [&] { pad->setDrawWidth(0); }, 380},
        {"font size 0", [&] { pad->setFontSize(0); }, 380},
        {"font size nan", [&] { pad->setFontSize(nan); }, 380},
        {"font size beyond 2160", [&] { pad->setFontSize(5000); }, 380},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "accepted " << c.what;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.number) << c.what;
        }
    }
    // The values the pad started with: a refused call must leave no half-made change. The count
    // shows that the refused circle drew nothing, as all 23625 inner pixels keep the background.
    EXPECT_EQ(pad->scaleMode(), ScaleMode::Twips);
    EXPECT_EQ(pad->drawWidth(), 2);
    EXPECT_EQ(pad->fontSize(), 9);
    EXPECT_EQ(countOf(pad->image(), pad->backColor()), 189 * 125);
}

TEST_F(DrawingSurfaceTest, ClsErasesDrawingsAndKeepsBackgroundAndPicture)
{
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QTemporaryFile file(QDir::tempPath() + "/pictureXXXXXX.bmp");
    // The file has a name only once it is open, and the picture is then saved under that name.
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(picture.save(file.fileName(), "BMP"));
    pad->setPicture(Picture::fromFile(file.fileName()));
    pad->setScaleMode(ScaleMode::Pixels);
    // The line runs over the picture and on across the bare background, so Cls has to bring back
    // both.
    pad->line(0, 20, 188, 20, kRed);
    pad->cls();
    const QImage shown = pad->image();
    EXPECT_EQ(countOf(shown, kRed), 0);
    // 0x0000FF00 is the picture's green. The background keeps the remaining 23625 - 2000 = 21625
    // pixels.
    EXPECT_EQ(inkBounds(shown, 0x0000FF00), QRect(0, 0, 50, 40));
    EXPECT_EQ(countOf(shown, pad->backColor()), 189 * 125 - 50 * 40);
}

TEST(DrawingSurface, WhatIsDrawnOnAFormSurvivesCoveringMinimisingAndResizing)
{
    Form form(Layout{{"frmCanvas", formRow, 0, 0, 3000, 3000, "canvas"}, {}});
    drive::showAndWait(&form);
    Form *client = &form;
    client->setScaleMode(ScaleMode::Pixels);
    client->line(10, 150, 190, 150, kRed);
    // Grabs the client area anew at each call, so every check sees the form as it is then.
    const auto shown = [&] { return client->clientArea()->grab().toImage(); };
    // The form draws with a pen 1 pixel wide: one row, columns 10 to 190, which is 181.
    ASSERT_EQ(inkBounds(shown(), kRed), QRect(10, 150, 181, 1));

    Form cover(Layout{{"frmCover", formRow, 0, 0, 3000, 3000, "cover"}, {}});
    drive::showAndWait(&cover);
    cover.Hide();
    form.showMinimized();
    // The window system minimises in its own time; restoring before it has done so would test
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowHandle()->visibility() == QWindow::Minimized; }, 5000));
    form.showNormal();
    drive::showAndWait(&form);
    EXPECT_EQ(inkBounds(shown(), kRed), QRect(10, 150, 181, 1));

    // Shrunk, the window cuts the line off; what is drawn past its edge then is cut off for good.
    // Each check waits until the window system has applied the new size; a wait that runs out
    // leaves the check after it to say what shows instead.
    const auto waitForRed = [&](QRect bounds) {
        (void)QTest::qWaitFor([&] { return inkBounds(shown(), kRed) == bounds; }, 5000);
    };
    // At 100 pixels wide, columns 10 to 99 of the red line remain, which is 90.
    form.resize(100, 200);
    waitForRed(QRect(10, 150, 90, 1));
    EXPECT_EQ(inkBounds(shown(), kRed), QRect(10, 150, 90, 1));
    // Drawn while the window is narrow, so this line stays 90 pixels long after the window grows,
    // whereas the red one, drawn at full width, comes back whole.
    client->line(10, 170, 190, 170, kBlue);
    form.resize(200, 200);
    waitForRed(QRect(10, 150, 181, 1));
    EXPECT_EQ(inkBounds(shown(), kRed), QRect(10, 150, 181, 1));
    EXPECT_EQ(inkBounds(shown(), kBlue), QRect(10, 170, 90, 1));
}

// The mouse events of a surface, as a handler receives them.
struct MouseRecord {
    char event; // 'D'own, 'M'ove, 'U'p
    short button;
    short shift;
    float x, y;

    // Positions are compared exactly, which works because the tests use points that come out as
    // whole numbers.
    bool operator==(const MouseRecord &) const = default;
};

// GoogleTest finds this by the type's namespace, and a failed comparison then reads D(1, 1, 150,
// 300) instead of raw bytes.
void PrintTo(const MouseRecord &r, std::ostream *os)
{
    *os << r.event << '(' << r.button << ", " << r.shift << ", " << r.x << ", " << r.y << ')';
}

// Starts recording at the call and returns a list that grows with each event. The list belongs to
// the surface and goes with it, so callers must neither delete it nor read it after the form is
// gone.
std::vector<MouseRecord> *recordMouse(DrawingSurface *surface)
{
    auto *records = new std::vector<MouseRecord>;
    QObject::connect(surface, &QObject::destroyed, [records] { delete records; });
    QObject::connect(surface, &DrawingSurface::MouseDown,
                     [records](short b, short s, float x, float y) { records->push_back({'D', b, s, x, y}); });
    QObject::connect(surface, &DrawingSurface::MouseMove,
                     [records](short b, short s, float x, float y) { records->push_back({'M', b, s, x, y}); });
    QObject::connect(surface, &DrawingSurface::MouseUp,
                     [records](short b, short s, float x, float y) { records->push_back({'U', b, s, x, y}); });
    return records;
}

TEST_F(DrawingSurfaceTest, MouseEventsReportButtonShiftAndPositionFromTheInnerCorner)
{
    drive::showAndWait(form.get());
    // The pointer arrives before recording starts, so that its first move is not in the list.
    drive::moveTo(pad, {12, 22});
    const auto &records = *recordMouse(pad);
    // Widget pixel (12, 22) is inner pixel (10, 20): 150, 300 twips.
    drive::press(pad, Qt::LeftButton, {12, 22}, Qt::ShiftModifier);
    drive::moveTo(pad, {32, 42});
    drive::press(pad, Qt::RightButton, {32, 42}, Qt::ControlModifier);
    drive::moveTo(pad, {42, 52});
    drive::release(pad, Qt::RightButton, {42, 52});
    // The scale changes in mid-drag, and the next positions follow it: inner pixel (189, 25) is 10
    // across and 25 / 125 * 10 = 2 down.
    pad->scale(0, 0, 10, 10);
    drive::moveTo(pad, {2 + 189, 2 + 25});
    drive::release(pad, Qt::LeftButton, {2 + 189, 2 + 25});
    drive::moveTo(pad, {2, 2});
    // Down and up name the one button that changed, 1 for left and 2 for right; a move gives the
    // sum of those held, so 3 for both. Shift counts 1 and Ctrl 2.
    const std::vector<MouseRecord> expected = {
        {'D', 1, 1, 150, 300}, {'M', 1, 0, 450, 600}, {'D', 2, 2, 450, 600}, {'M', 3, 0, 600, 750},
        {'U', 2, 0, 600, 750}, {'M', 1, 0, 10, 2},    {'U', 1, 0, 10, 2},    {'M', 0, 0, 0, 0},
    };
    EXPECT_EQ(records, expected);
}

TEST_F(DrawingSurfaceTest, ADragThatLeavesThePadKeepsReportingToIt)
{
    drive::showAndWait(form.get());
    auto *button = form->control<CommandButton>("cmdBeside");
    QSignalSpy buttonClicks(button, &CommandButton::Click);
    drive::moveTo(pad, {20, 20});
    const auto &records = *recordMouse(pad);
    // The button's centre in the pad's own coordinates, since the events are sent to the pad and
    // reported relative to it.
    const QPoint overButton = pad->mapFromGlobal(button->mapToGlobal(button->rect().center()));
    drive::press(pad, Qt::LeftButton, {20, 20});
    drive::moveTo(pad, overButton);
    drive::moveTo(pad, {-10, -5});
    drive::release(pad, Qt::LeftButton, {-10, -5});
    // Stops here on a wrong number, because the checks below index into the list.
    ASSERT_EQ(records.size(), 4u) << ::testing::PrintToString(records);
    EXPECT_EQ(records[1], (MouseRecord{'M', 1, 0, float((overButton.x() - 2) * 15), float((overButton.y() - 2) * 15)}));
    // Positions outside are neither clamped nor dropped: (-10 - 2) * 15 = -180 and (-5 - 2) * 15 =
    // -105.
    EXPECT_EQ(records[2], (MouseRecord{'M', 1, 0, -180, -105}));
    EXPECT_EQ(records[3], (MouseRecord{'U', 1, 0, -180, -105}));
    EXPECT_EQ(buttonClicks.count(), 0);
}

} // namespace

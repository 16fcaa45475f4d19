#include "frmSketch.h"

#include "FigureReplay.h"
#include "Sketch.h"

#include "testing/Driving.h"
#include "testing/Mouse.h"
#include "testing/ScriptedModal.h"
#include "text/Random.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace forms;
namespace drive = forms::testing;

constexpr QRgb kBrightBlue = 0xFF0000FF; // palette colour 9 on screen
constexpr std::uint64_t kClock = 20261221;

class frmSketchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setRandomClock([] { return kClock; });
        form = &drive::startProgram<frmSketch>();
        blank = form->picPad->image();
    }
    void TearDown() override
    {
        setRandomClock({});
        // No runtime error reached the user.
        EXPECT_EQ(modal.prompts(), std::vector<drive::Prompt>{});
        EXPECT_FALSE(Program::hasEnded());
    }

    // A pixel of the pad's inner area, as the mouse helpers take it (widget pixels).
    static QPoint at(int innerX, int innerY) { return {innerX + 2, innerY + 2}; }
    static double twips(int innerPixel) { return innerPixel * 15.0; }

    // The pad's inner area as it should look: the same size and draw width, drawn by the test.
    static QImage expectedPad(const std::function<void(PictureBox &)> &draw)
    {
        PictureBox reference({"picReference", kind<PictureBox>, 0, 0, 193 * 15, 129 * 15, "", {}, {.drawWidth = 2}}, nullptr);
        draw(reference);
        return reference.image();
    }

    drive::ScriptedModal modal;
    frmSketch *form = nullptr;
    QImage blank;
};

TEST_F(frmSketchTest, StartsWithNoModeBothButtonsEnabledAndTheFocusOnThePad)
{
    EXPECT_EQ(form->caption(), "画图");
    EXPECT_TRUE(form->cmdAuto->isEnabled());
    EXPECT_TRUE(form->cmdDraw->isEnabled());
    EXPECT_EQ(form->cmdAuto->caption(), "自动画图");
    EXPECT_EQ(form->cmdDraw->caption(), "人工画线");
    EXPECT_EQ(QApplication::focusWidget(), form->picPad);
    EXPECT_EQ(form->picPad->scaleMode(), ScaleMode::Twips);
    // cmdDraw stands above cmdAuto, both right of the pad.
    EXPECT_LT(form->cmdDraw->y(), form->cmdAuto->y());
    EXPECT_GT(form->cmdAuto->x(), form->picPad->geometry().right());
    // Tab order: pad, cmdDraw, cmdAuto.
    drive::pressKey(form->picPad, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->cmdDraw);
    drive::pressKey(form->cmdDraw, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->cmdAuto);

    // No mode chosen: a left drag draws nothing.
    drive::stroke(form->picPad, {at(20, 20), at(80, 60), at(120, 30)});
    EXPECT_EQ(form->picPad->image(), blank);
}

TEST_F(frmSketchTest, AutomaticRunDrawsTwentyFiguresOfTheReseededGeneratorInTheirColours)
{
    // The generator's state before the click does not matter: the run reseeds from the clock.
    seedRandom(99);
    rnd();
    drive::click(form->cmdAuto);
    const float valueAfterTheRun = rnd();

    // The figures of the clock's sequence, read from its raw values.
    randomize();
    float valueAfter = 0;
    const std::vector<Figure> expected = replayFigures(20, &valueAfter);
    EXPECT_EQ(valueAfterTheRun, valueAfter) << "the run takes the values of exactly twenty figures";
    // kind, colour index, x1, y1, x2, y2, radius
    const std::vector<Figure> listed = {
        {2, 8, 10, 0, 3, 6},   {2, 12, 8, 1, 2, 6},  {2, 8, 7, 6, 1, 1},   {3, 3, 6, 9, 0, 0, 4},
        {1, 8, 7, 4},          {3, 6, 2, 2, 0, 0, 1}, {3, 5, 9, 10, 0, 0, 5}, {1, 13, 4, 6},
        {2, 0, 4, 9, 4, 4},    {1, 13, 7, 2},        {3, 12, 4, 4, 0, 0, 3}, {1, 3, 1, 9},
        {3, 10, 4, 8, 0, 0, 5}, {1, 10, 6, 1},       {1, 11, 6, 5},        {2, 11, 0, 7, 3, 0},
        {3, 7, 6, 4, 0, 0, 2}, {1, 0, 3, 2},         {1, 1, 5, 5},         {3, 3, 6, 10, 0, 0, 5},
    };
    EXPECT_EQ(expected, listed);

    const QImage drawn = form->picPad->image();
    const QImage reference = expectedPad([&](PictureBox &pad) {
        pad.scale(0, 0, 10, 10);
        for (const Figure &f : expected) {
            const OleColor color = kPalette[f.colorIndex];
            if (f.kind == Figure::Point)
                pad.pSet(f.x1, f.y1, color);
            else if (f.kind == Figure::Line)
                pad.line(f.x1, f.y1, f.x2, f.y2, color);
            else
                pad.circle(f.x1, f.y1, f.radius, color);
        }
    });
    EXPECT_EQ(drawn, reference);
    // What shows is background and the figures' palette colours, each of them.
    QSet<QRgb> shown;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            shown.insert(drawn.pixel(x, y));
    QSet<QRgb> colours{blank.pixel(0, 0)};
    for (const Figure &f : expected)
        colours.insert(toQColor(kPalette[f.colorIndex]).rgb());
    EXPECT_EQ(shown, colours);

    EXPECT_FALSE(form->cmdAuto->isEnabled());
    EXPECT_TRUE(form->cmdDraw->isEnabled());
    EXPECT_EQ(form->picPad->scaleMode(), ScaleMode::User);
    EXPECT_EQ(form->picPad->scaleWidth(), 10);

    // Automatic mode: a drag draws nothing, and the disabled button draws no new set.
    drive::stroke(form->picPad, {at(20, 20), at(80, 60), at(150, 100)});
    drive::click(form->cmdAuto);
    EXPECT_EQ(form->picPad->image(), drawn);
}

TEST_F(frmSketchTest, ModesAlternateAndEachChangeClearsThePad)
{
    drive::click(form->cmdAuto);
    const QImage firstRun = form->picPad->image();
    ASSERT_NE(firstRun, blank);

    drive::click(form->cmdDraw);
    EXPECT_EQ(form->picPad->image(), blank);
    EXPECT_TRUE(form->cmdAuto->isEnabled());
    EXPECT_FALSE(form->cmdDraw->isEnabled());
    EXPECT_EQ(form->picPad->scaleMode(), ScaleMode::Twips);
    EXPECT_EQ(form->picPad->foreColor(), kPalette[9]);
    drive::stroke(form->picPad, {at(10, 10), at(100, 100)});
    for (int i = 0; i < 7; ++i)
        rnd();

    // The same clock gives the same figures again: no seed carries over from the first run.
    drive::click(form->cmdAuto);
    EXPECT_EQ(form->picPad->image(), firstRun);
    setRandomClock([] { return kClock + 1; });
    drive::click(form->cmdDraw);
    drive::click(form->cmdAuto);
    EXPECT_NE(form->picPad->image(), firstRun);
}

TEST_F(frmSketchTest, FreehandStrokeDrawsFromEachPositionBackToThePreviousInBrightBlue)
{
    drive::click(form->cmdDraw);
    drive::stroke(form->picPad, {at(20, 30), at(60, 50), at(100, 40)});
    const QImage drawn = form->picPad->image();
    EXPECT_EQ(drawn, expectedPad([&](PictureBox &pad) {
                  pad.setForeColor(kPalette[9]);
                  pad.line(twips(60), twips(50), twips(20), twips(30));
                  pad.line(twips(100), twips(40), twips(60), twips(50));
              }));
    // Only background and palette colour 9 show.
    int blue = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            ASSERT_TRUE(drawn.pixel(x, y) == kBrightBlue || drawn.pixel(x, y) == blank.pixel(x, y)) << x << ',' << y;
            blue += drawn.pixel(x, y) == kBrightBlue;
        }
    EXPECT_GT(blue, 2 * (40 + 40));
    // The first segment starts at the press, not at an earlier position.
    EXPECT_EQ(drawn.pixel(20, 30), kBrightBlue);
    EXPECT_EQ(drawn.pixel(1, 1), blank.pixel(1, 1));
}

TEST_F(frmSketchTest, OnlyALeftPressStartsAStrokeAndAnyReleaseEndsIt)
{
    drive::click(form->cmdDraw);
    QWidget *pad = form->picPad;

    // A press and release without movement draws nothing.
    drive::press(pad, Qt::LeftButton, at(50, 50));
    drive::release(pad, Qt::LeftButton, at(50, 50));
    EXPECT_EQ(form->picPad->image(), blank);

    // Right and middle strokes draw nothing.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        drive::press(pad, button, at(10, 10));
        drive::moveTo(pad, at(90, 90));
        drive::moveTo(pad, at(150, 20));
        drive::release(pad, button, at(150, 20));
        EXPECT_EQ(form->picPad->image(), blank) << button;
    }

    // A right release while the left button is still held ends the stroke.
    drive::press(pad, Qt::LeftButton, at(10, 60));
    drive::moveTo(pad, at(40, 60));
    drive::press(pad, Qt::RightButton, at(40, 60));
    drive::release(pad, Qt::RightButton, at(40, 60));
    drive::moveTo(pad, at(40, 110));
    drive::moveTo(pad, at(150, 110));
    drive::release(pad, Qt::LeftButton, at(150, 110));
    // The next left press starts a new stroke from where it is.
    drive::stroke(pad, {at(100, 10), at(160, 10)});
    EXPECT_EQ(form->picPad->image(), expectedPad([&](PictureBox &reference) {
                  reference.setForeColor(kPalette[9]);
                  reference.line(twips(40), twips(60), twips(10), twips(60));
                  reference.line(twips(160), twips(10), twips(100), twips(10));
              }));
}

TEST_F(frmSketchTest, ADragBeyondThePadIsCutOffAndNeverFails)
{
    drive::click(form->cmdDraw);
    QWidget *pad = form->picPad;
    drive::press(pad, Qt::LeftButton, at(150, 60));
    // Over cmdDraw, then far below the window: the pad keeps the mouse; a Y beyond the 16-bit range
    // of the remembered position is held at its end.
    const QPoint overButton = pad->mapFromGlobal(form->cmdDraw->mapToGlobal(form->cmdDraw->rect().center()));
    drive::moveTo(pad, overButton);
    drive::moveTo(pad, at(100, 3000));
    drive::moveTo(pad, at(100, 100));
    drive::release(pad, Qt::LeftButton, at(100, 100));
    const QPoint inner = overButton - QPoint(2, 2);
    EXPECT_EQ(form->picPad->image(), expectedPad([&](PictureBox &reference) {
                  reference.setForeColor(kPalette[9]);
                  reference.line(twips(inner.x()), twips(inner.y()), twips(150), twips(60));
                  reference.line(twips(100), twips(3000), twips(inner.x()), twips(inner.y()));
                  reference.line(twips(100), twips(100), twips(100), 32767);
              }));
    EXPECT_FALSE(form->cmdDraw->isEnabled());
}

} // namespace

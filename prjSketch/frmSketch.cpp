/*
 * Runs the drawing pad in two modes, each entered by a button that disables itself and enables the
 * other. Automatic mode clears the pad and draws twenty random figures at once. In manual mode the
 * mouse handlers share the pen state and the last position, and join each new position to the one
 * before. Until a button is clicked, dragging draws nothing.
 */
#include "frmSketch.h"

#include "Sketch.h"

#include "text/Random.h"

using namespace forms;

namespace {

const Layout kLayout{
    {"frmSketch", formRow, 60, 345, 4680, 2370, "画图", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"cmdAuto", kind<CommandButton>, 3360, 1320, 975, 495, "自动画图", {.tabIndex = 2}},
        {"cmdDraw", kind<CommandButton>, 3360, 360, 975, 495, "人工画线", {.tabIndex = 1}},
        {"picPad", kind<PictureBox>, 240, 120, 2895, 1935, "", {.tabIndex = 0}, {.drawWidth = 2}},
    },
};

} // namespace

const Layout &frmSketch::layout() { return kLayout; }

frmSketch::frmSketch()
    : Form(layout()),
      cmdAuto(control<CommandButton>("cmdAuto")),
      cmdDraw(control<CommandButton>("cmdDraw")),
      picPad(control<PictureBox>("picPad"))
{
    on(cmdAuto, &CommandButton::Click, &frmSketch::cmdAuto_Click);
    on(cmdDraw, &CommandButton::Click, &frmSketch::cmdDraw_Click);
    on(picPad, &PictureBox::MouseDown, &frmSketch::picPad_MouseDown);
    on(picPad, &PictureBox::MouseMove, &frmSketch::picPad_MouseMove);
    on(picPad, &PictureBox::MouseUp, &frmSketch::picPad_MouseUp);
}

void frmSketch::cmdAuto_Click()
{
    mManual = false;
    cmdAuto->setEnabled(false);
    cmdDraw->setEnabled(true);
    picPad->cls();
    // Reseeds before the first figure, so the run does not depend on values taken earlier.
    randomize();
    picPad->scale(0, 0, 10, 10);
    for (int counter = 1; counter <= 20; ++counter) {
        const Figure figure = randomFigure();
        const OleColor color = kPalette[figure.colorIndex];
        switch (figure.kind) {
        case Figure::Point:
            picPad->pSet(figure.x1, figure.y1, color);
            break;
        case Figure::Line:
            picPad->line(figure.x1, figure.y1, figure.x2, figure.y2, color);
            break;
        case Figure::Circle:
            picPad->circle(figure.x1, figure.y1, figure.radius, color);
            break;
        }
    }
}

void frmSketch::cmdDraw_Click()
{
    mManual = true;
    cmdAuto->setEnabled(true);
    cmdDraw->setEnabled(false);
    picPad->cls();
    // The strokes pass no colour to line() and so take this one.
    picPad->setForeColor(kPalette[9]);
    picPad->setScaleMode(ScaleMode::Twips);
}

void frmSketch::picPad_MouseDown(short Button, short, float X, float Y)
{
    if (Button != 1)
        return;
    // Set in either mode; MouseMove checks the mode before it draws.
    mPenDown = true;
    mLastX = X;
    mLastY = rememberedY(Y);
}

void frmSketch::picPad_MouseMove(short, short, float X, float Y)
{
    if (!(mPenDown.toBool() && mManual))
        return;
    // Must come before the two updates below, or the line would start and end at the same point.
    picPad->line(X, Y, mLastX.toFloat(), mLastY);
    mLastX = X;
    mLastY = rememberedY(Y);
}

// Whichever button is released ends the stroke, even while the left one is still held.
void frmSketch::picPad_MouseUp(short, short, float, float) { mPenDown = false; }

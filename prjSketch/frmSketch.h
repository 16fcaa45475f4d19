#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/PictureBox.h"

#include <QVariant>

// A drawing pad: twenty random points, lines and circles in a 10 x 10 user scale, or freehand
// strokes with the left mouse button.
class frmSketch : public forms::Form {
    Q_OBJECT
public:
    frmSketch();
    static const forms::Layout &layout();

    forms::CommandButton *const cmdAuto;
    forms::CommandButton *const cmdDraw;
    forms::PictureBox *const picPad;

private:
    void cmdAuto_Click();
    void cmdDraw_Click();
    void picPad_MouseDown(short Button, short Shift, float X, float Y);
    void picPad_MouseMove(short Button, short Shift, float X, float Y);
    void picPad_MouseUp(short Button, short Shift, float X, float Y);

    QVariant mPenDown; // empty counts as false
    bool mManual = false;
    QVariant mLastX;   // holds a float; empty counts as 0
    short mLastY = 0;
};

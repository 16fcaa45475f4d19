#pragma once

class QWidget;

// Ends the process as soon as the window has painted its first frame.
void quitAfterFirstFrame(QWidget *window);

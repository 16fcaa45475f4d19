/*
 * Lays out a stretched image and a one-second timer, and at each tick loads one of two bitmaps
 * into the image. The turn passes only after a load that succeeds, so a failing path is tried
 * again at the next tick. Its error goes to standard error once per path and instance.
 */
#include "UserControl1.h"

#include "core/RuntimeError.h"
#include "files/Picture.h"

#include <cstdio>

using namespace forms;

namespace {

const QString kFirstPicture = QStringLiteral("e:\\coursework\\第8章\\例子\\panda1.bmp");
const QString kSecondPicture = QStringLiteral("e:\\coursework\\第8章\\例子\\panda2.bmp");

const Layout kLayout{
    {"UserControl1", userControlRow, 0, 0, 750, 645, ""},
    {
        {"Timer1", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 1000}},
        {"Image1", kind<Image>, 0, 0, 735, 615, "", {}, {.stretch = true}},
    },
};

} // namespace

const Layout &UserControl1::layout() { return kLayout; }

UserControl1::UserControl1(QWidget *parent)
    : UserControl(layout(), parent)
    , Image1(control<Image>("Image1"))
    , Timer1(control<TimerControl>("Timer1"))
{
    on(Timer1, &TimerControl::Timer, &UserControl1::Timer1_Timer);
}

void UserControl1::Timer1_Timer()
{
    const QString &path = flip == 0 ? kFirstPicture : kSecondPicture;
    Picture picture;
    try {
        picture = loadPicture(path);
    } catch (const RuntimeError &error) {
        reportOnce(path, error.message());
        return;
    }
    Image1->setPicture(picture);
    // The complement alternates the two values: ~0 is -1 and ~-1 is 0.
    flip = std::int16_t(~flip);
}

void UserControl1::reportOnce(const QString &path, const QString &message)
{
    if (mReported.contains(path))
        return;
    mReported.insert(path);
    std::fprintf(stderr, "FlipPicture: %s: %s\n", qPrintable(path), qPrintable(message));
}

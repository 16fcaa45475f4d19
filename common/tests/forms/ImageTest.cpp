/*
 * Checks how an image control and its picture fit each other, and that an empty one lets the form
 * show through. A picture of two colours is written to a temporary folder, read back and set on a
 * stretched and a plain control, and then single pixels of the grabbed form are compared.
 */
#include "files/Picture.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Image.h"
#include "testing/Driving.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace forms;

// The green background differs from both picture colours, so it marks where no picture is drawn.
// imgPlain starts at y 1500, pixel row 100.
const Layout kImages{
    {"frmImages", formRow, 0, 0, 3000, 3000, "images", {.backColor = rgb(0, 255, 0)}},
    {
        {"imgStretched", kind<Image>, 0, 0, 600, 300, "", {}, {.stretch = true}},
        {"imgPlain", kind<Image>, 0, 1500, 600, 300, ""},
    },
};

// A picture of two pixels: red on the left, blue on the right.
Picture twoPixels(const QTemporaryDir &dir)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    const QString path = dir.filePath("two.bmp");
    image.save(path);
    return Picture::fromFile(path);
}

TEST(ImageControl, StretchScalesThePictureToTheControlWithoutItTheControlTakesThePicturesSize)
{
    QTemporaryDir dir;
    Form form(kImages);
    auto *stretched = form.control<Image>("imgStretched");
    auto *plain = form.control<Image>("imgPlain");
    forms::testing::showAndWait(&form);
    EXPECT_FALSE(stretched->takesFocus());

    // Empty, an image shows what lies behind it.
    EXPECT_EQ(form.grab().toImage().pixel(20, 10), qRgb(0, 255, 0));

    stretched->setPicture(twoPixels(dir));
    plain->setPicture(twoPixels(dir));
    EXPECT_EQ(stretched->size(), QSize(40, 20));
    EXPECT_EQ(plain->size(), QSize(2, 1));
    const QImage shown = form.grab().toImage();
    // Stretched to 40 pixels, each half is 20 wide; columns 3 and 36 lie well away from the seam.
    EXPECT_EQ(shown.pixel(3, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(36, 10), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(0, 100), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(1, 100), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(3, 100), qRgb(0, 255, 0));
}

} // namespace

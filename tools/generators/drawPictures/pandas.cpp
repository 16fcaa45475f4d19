// The two pictures that the flip picture control shows in turn: a panda sitting in the grass,
// then the same panda waving with its eyes shut, a bamboo stalk beside it. Both 196 x 164, the
// shape of the control's image.
#include "BmpFile.h"
#include "Pictures.h"
#include "Raster.h"

namespace {

constexpr int kWidth = 196;
constexpr int kHeight = 164;
const QRgb kSky = qRgb(214, 236, 247);
const QRgb kGrass = qRgb(122, 184, 92);
const QRgb kFur = qRgb(250, 250, 246);
const QRgb kBlack = qRgb(28, 28, 32);
const QRgb kBamboo = qRgb(70, 150, 60);
const QRgb kBambooNode = qRgb(40, 100, 40);

// Everything but the arms and the eyes, which differ between the pictures.
Raster sittingPanda()
{
    Raster raster(kWidth, kHeight, kSky);
    raster.fillRect(0, 128, kWidth, kHeight - 128, kGrass);
    raster.fillEllipse({98, 114}, 46, 38, kFur);
    raster.fillEllipse({64, 144}, 19, 13, kBlack);
    raster.fillEllipse({132, 144}, 19, 13, kBlack);
    raster.fillEllipse({66, 32}, 13, 13, kBlack);
    raster.fillEllipse({130, 32}, 13, 13, kBlack);
    raster.fillEllipse({98, 62}, 40, 33, kFur);
    raster.fillEllipse({82, 59}, 9, 12, kBlack, 0.5);
    raster.fillEllipse({114, 59}, 9, 12, kBlack, -0.5);
    raster.fillEllipse({98, 74}, 6, 4, kBlack);
    raster.fillRect(97, 76, 2, 6, kBlack);
    raster.fillRect(91, 81, 14, 2, kBlack);
    return raster;
}

} // namespace

QByteArray drawPandaSitting()
{
    Raster raster = sittingPanda();
    raster.fillEllipse({58, 106}, 13, 22, kBlack, 0.3);
    raster.fillEllipse({138, 106}, 13, 22, kBlack, -0.3);
    for (const double x : {84.0, 112.0}) {
        raster.fillEllipse({x, 57}, 4, 4, kFur);
        raster.fillEllipse({x + 0.5, 57.5}, 2, 2, kBlack);
    }
    return bmpFileBytes(raster);
}

QByteArray drawPandaWaving()
{
    Raster raster = sittingPanda();
    // The bamboo stalk with its nodes and two leaves.
    raster.fillRect(20, 12, 9, 132, kBamboo);
    for (const double y : {40.0, 76.0, 112.0})
        raster.fillRect(19, y, 11, 3, kBambooNode);
    raster.fillPolygon({{29, 40}, {52, 28}, {34, 44}}, kBamboo);
    raster.fillPolygon({{20, 76}, {2, 62}, {18, 80}}, kBamboo);
    // One arm holds the stalk, the other waves above the head's side.
    raster.fillEllipse({48, 104}, 13, 22, kBlack, 1.0);
    raster.fillEllipse({150, 72}, 12, 22, kBlack, 0.5);
    // Shut eyes: white lids across the patches.
    raster.fillPolygon({{79, 58}, {89, 55}, {89, 58}, {79, 61}}, kFur);
    raster.fillPolygon({{107, 55}, {117, 58}, {117, 61}, {107, 58}}, kFur);
    return bmpFileBytes(raster);
}

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// One picture of the project: where it lives in the source tree and how it is drawn.
struct PictureDrawing {
    QString path;
    std::function<QByteArray()> draw;
};

// The drawings, one function a picture file.
QByteArray drawArrowIcon();
QByteArray drawClouds();
QByteArray drawHandCursor();
QByteArray drawHeadQuestionIcon();
QByteArray drawHeadCrossIcon();
QByteArray drawChinaFlag();
QByteArray drawUsaFlag();
QByteArray drawTestIcon();
QByteArray drawTestCursor();
QByteArray drawToolboxBitmap();
QByteArray drawPandaSitting();
QByteArray drawPandaWaving();

// The desktop entries' icons, each at every size of the icon theme (desktopIcons.cpp).
std::vector<PictureDrawing> desktopIconDrawings();

inline std::vector<PictureDrawing> allPictures()
{
    std::vector<PictureDrawing> pictures{
        {QStringLiteral("prjStaffTransfer/res/arrow.ico"), drawArrowIcon},
        {QStringLiteral("samples/coursework/第2章/可执行文件/Clouds.jpg"), drawClouds},
        {QStringLiteral("prjObjectNames/res/hand.cur"), drawHandCursor},
        {QStringLiteral("prjWelcome/res/headQuestion.ico"), drawHeadQuestionIcon},
        {QStringLiteral("prjWelcome/res/headCross.ico"), drawHeadCrossIcon},
        {QStringLiteral("samples/coursework/第3章/可执行文件/中国.gif"), drawChinaFlag},
        {QStringLiteral("samples/coursework/第3章/可执行文件/美国.gif"), drawUsaFlag},
        {QStringLiteral("common/tests/fixtures/twoSizes.ico"), drawTestIcon},
        {QStringLiteral("common/tests/fixtures/twoSizes.cur"), drawTestCursor},
        {QStringLiteral("FlipPicture/res/toolbox.bmp"), drawToolboxBitmap},
        {QStringLiteral("samples/coursework/第8章/例子/panda1.bmp"), drawPandaSitting},
        {QStringLiteral("samples/coursework/第8章/例子/panda2.bmp"), drawPandaWaving},
    };
    for (PictureDrawing &icon : desktopIconDrawings())
        pictures.push_back(std::move(icon));
    return pictures;
}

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

inline std::vector<PictureDrawing> allPictures()
{
    return {
        {QStringLiteral("prjStaffTransfer/res/arrow.ico"), drawArrowIcon},
        {QStringLiteral("samples/coursework/第2章/可执行文件/Clouds.jpg"), drawClouds},
    };
}

#include "files/Picture.h"

#include "files/DriveMap.h"
#include "core/RuntimeError.h"

#include <QFileInfo>
#include <QImageReader>

namespace forms {

Picture Picture::fromFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw Error::fileNotFound(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    Picture picture;
    picture.mIsIcon = reader.format() == "ico" || reader.format() == "cur";
    QImage largest;
    do {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        picture.mIcon.addPixmap(QPixmap::fromImage(frame));
        if (largest.isNull() || frame.width() > largest.width())
            largest = frame;
    } while (picture.mIsIcon && reader.jumpToNextImage());
    if (largest.isNull())
        throw Error::invalidPicture(path);
    picture.mImage = largest;
    return picture;
}

Picture Picture::builtIn(const QString &path)
{
    try {
        return fromFile(path);
    } catch (const RuntimeError &error) {
        qWarning("%s", error.what());
        return {};
    }
}

Picture loadPicture(const QString &fixedPath)
{
    const QString local = DriveMap::resolve(fixedPath);
    if (!QFileInfo(local).isFile())
        throw Error::fileNotFound(fixedPath);
    try {
        return Picture::fromFile(local);
    } catch (const RuntimeError &) {
        throw Error::invalidPicture(fixedPath);
    }
}

} // namespace forms

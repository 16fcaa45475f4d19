#include "files/Picture.h"

#include "core/LittleEndian.h"
#include "core/RuntimeError.h"
#include "files/DriveMap.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace forms {

namespace {

// Bounds on what one picture may cost to decode: real icons hold a handful of images, and the
// programs' pictures are far below these sizes.
constexpr int kMostIconImages = 64;
constexpr qint64 kMostPixels = 64LL * 1024 * 1024;
constexpr int kMostMilliseconds = 2000;

// The number of images that the directory of an icon or cursor file announces.
int iconImageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(6);
    return LittleEndianReader(header).at<std::uint16_t>(4).value_or(0);
}

} // namespace

// Reads the picture at `path`; its errors name the file `shownPath`, as the program names it.
Picture Picture::read(const QString &path, const QString &shownPath)
{
    if (!QFileInfo(path).isFile())
        throw Error::fileNotFound(shownPath);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    Picture picture;
    picture.mIsIcon = reader.format() == "ico" || reader.format() == "cur";
    if (picture.mIsIcon && iconImageCount(path) > kMostIconImages)
        throw Error::invalidPicture(
            shownPath, QStringLiteral("图标含 %1 个图像，超过 %2 个，未读取").arg(iconImageCount(path)).arg(kMostIconImages));
    const QDeadlineTimer deadline(kMostMilliseconds);
    QImage largest;
    do {
        const QSize size = reader.size();
        if (qint64(size.width()) * size.height() > kMostPixels)
            throw Error::invalidPicture(shownPath, QStringLiteral("图像有 %1×%2 像素，超过 %3 像素，未读取")
                                                       .arg(size.width()).arg(size.height()).arg(kMostPixels));
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        picture.mIcon.addPixmap(QPixmap::fromImage(frame));
        if (largest.isNull() || frame.width() > largest.width())
            largest = frame;
        if (deadline.hasExpired())
            throw Error::invalidPicture(shownPath, QStringLiteral("读取超过 %1 秒，未读完").arg(kMostMilliseconds / 1000));
    } while (picture.mIsIcon && reader.jumpToNextImage());
    if (largest.isNull())
        throw Error::invalidPicture(shownPath);
    picture.mImage = largest;
    // The program's own spelling of the name, whatever case the file system found it in.
    QString name = shownPath.mid(shownPath.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/:]"))) + 1);
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    picture.mFileName = name;
    return picture;
}

Picture Picture::fromFile(const QString &path) { return read(path, path); }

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
    return Picture::read(DriveMap::resolve(fixedPath), fixedPath);
}

} // namespace forms

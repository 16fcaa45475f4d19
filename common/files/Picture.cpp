#include "files/Picture.h"

#include "files/DriveMap.h"
#include "core/RuntimeError.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QtEndian>

namespace forms {

namespace {

// Bounds on what one picture may cost to decode: real icons hold a handful of images, and the
// programs' pictures are far below these sizes.
constexpr int kMostIconImages = 64;
constexpr qint64 kMostPixels = 64LL * 1024 * 1024;
constexpr int kMostMilliseconds = 2000;

RuntimeError refused(const QString &path, const QString &reason)
{
    return RuntimeError(481, Error::invalidPicture(path).message() + QStringLiteral("（%1）").arg(reason));
}

// The number of images that the directory of an icon or cursor file announces.
int iconImageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(6);
    if (header.size() < 6)
        return 0;
    return qFromLittleEndian<std::uint16_t>(header.constData() + 4);
}

} // namespace

Picture Picture::fromFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw Error::fileNotFound(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    Picture picture;
    picture.mIsIcon = reader.format() == "ico" || reader.format() == "cur";
    if (picture.mIsIcon && iconImageCount(path) > kMostIconImages)
        throw refused(path, QStringLiteral("图标含 %1 个图像，超过 %2 个，未读取").arg(iconImageCount(path)).arg(kMostIconImages));
    const QDeadlineTimer deadline(kMostMilliseconds);
    QImage largest;
    do {
        const QSize size = reader.size();
        if (qint64(size.width()) * size.height() > kMostPixels)
            throw refused(path, QStringLiteral("图像有 %1×%2 像素，超过 %3 像素，未读取")
                                    .arg(size.width()).arg(size.height()).arg(kMostPixels));
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        picture.mIcon.addPixmap(QPixmap::fromImage(frame));
        if (largest.isNull() || frame.width() > largest.width())
            largest = frame;
        if (deadline.hasExpired())
            throw refused(path, QStringLiteral("读取超过 %1 秒，未读完").arg(kMostMilliseconds / 1000));
    } while (picture.mIsIcon && reader.jumpToNextImage());
    if (largest.isNull())
        throw Error::invalidPicture(path);
    picture.mImage = largest;
    picture.mFileName = QFileInfo(path).completeBaseName();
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
        Picture picture = Picture::fromFile(local);
        // The program's own spelling of the name, whatever case the file system found.
        QString name = fixedPath.mid(fixedPath.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/:]"))) + 1);
        if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
            name.truncate(dot);
        picture.mFileName = name;
        return picture;
    } catch (const RuntimeError &error) {
        // The program's own name for the file, and why it was refused where that is known.
        const QString localName = Error::invalidPicture(local).message();
        const QString reason = error.message().startsWith(localName) ? error.message().mid(localName.size()) : QString();
        throw RuntimeError(481, Error::invalidPicture(fixedPath).message() + reason);
    }
}

} // namespace forms

#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace forms {

// A loaded picture: a bitmap, GIF or JPEG image, or an icon with all its sizes.
class Picture {
public:
    Picture() = default;

    // Reads a local file or a resource (":/..."). A missing file raises "file not found" (53),
    // one that holds no readable picture "invalid picture" (481).
    static Picture fromFile(const QString &path);

    // A picture of the deliverable's own, built in (":/..."): one that cannot be read is a fault
    // of the build, written to the log; the control that shows it goes on without it.
    static Picture builtIn(const QString &path);

    bool isNull() const { return mImage.isNull(); }
    bool isIcon() const { return mIsIcon; }

    // The first (for an icon, the largest) image, at its own size in pixels: the size that an
    // image control takes and a graphical button shows it at.
    const QImage &image() const { return mImage; }
    QSize size() const { return mImage.size(); }

    // As an icon: every size that the file holds.
    const QIcon &icon() const { return mIcon; }

    // The name of the file it was read from, without folder or extension ("中国" for
    // "e:\...\中国.gif"): what an assistive tool calls a picture that has no tip text.
    const QString &fileName() const { return mFileName; }

private:
    friend Picture loadPicture(const QString &fixedPath);
    static Picture read(const QString &path, const QString &shownPath);

    QImage mImage;
    QString mFileName;
    QIcon mIcon;
    bool mIsIcon = false;
};

// Loads a picture from a fixed path of the programs, through the drive map.
Picture loadPicture(const QString &fixedPath);

} // namespace forms

/*
 * Checks, before the toolkit starts, whether it could open windows, and ends the process when it
 * could not. requireDisplay asks missingDisplay for a reason, which settles the platform name,
 * lets the headless ones pass, then looks at the environment and, for X, tries a real connection.
 * An empty string means that nothing is missing, so every failure path has to return some text.
 */
#include "forms/hosting/Display.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace forms {

namespace {

// The platform the toolkit will take: its -platform argument, else QT_QPA_PLATFORM.
QByteArray platformName(int argc, char **argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Stops one short of the end, so a trailing -platform without a value is ignored; of several,
    // the last wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            platform = argv[i + 1];
    // Options may follow the name: "vnc:port=5901" gives "vnc".
    const qsizetype options = platform.indexOf(':');
    return options < 0 ? platform : platform.left(options);
}

bool reachable(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool open = xcb_connection_has_error(connection) == 0;
    // xcb_connect returns a connection object even when it fails, so it is released in both cases.
    xcb_disconnect(connection);
    return open;
}

} // namespace

bool needsNoDisplay(const QByteArray &platform)
{
    for (const char *headless : {"offscreen", "minimal", "minimalegl", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"})
        if (platform == headless)
            return true;
    return false;
}

QString missingDisplay(int argc, char **argv)
{
    const QByteArray platform = platformName(argc, argv);
    if (needsNoDisplay(platform))
        return {};
    const QByteArray x = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (platform.startsWith("wayland"))
        return wayland.isEmpty() ? QStringLiteral("没有图形界面（WAYLAND_DISPLAY 未设置），请在桌面会话中启动 / "
                                                  "no graphical session (WAYLAND_DISPLAY is not set): start it from a desktop session")
                                 : QString();
    // A Wayland session makes up for a missing DISPLAY only when no platform was named; with "xcb"
    // named, it does not.
    if (x.isEmpty())
        return platform.isEmpty() && !wayland.isEmpty()
                   ? QString()
                   : QStringLiteral("没有图形界面（DISPLAY 未设置），请在桌面会话中启动 / "
                                    "no graphical session (DISPLAY is not set): start it from a desktop session");
    if (!reachable(x))
        return QStringLiteral("无法连接图形界面 DISPLAY=%1，请在桌面会话中启动 / "
                              "cannot reach the display DISPLAY=%1: start it from a desktop session")
            .arg(QString::fromLocal8Bit(x));
    return {};
}

void requireDisplay(int argc, char **argv, const QString &program)
{
    const QString missing = missingDisplay(argc, argv);
    if (missing.isEmpty())
        return;
    std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(), missing.toLocal8Bit().constData());
    std::exit(1);
}

} // namespace forms

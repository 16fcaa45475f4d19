#include "forms/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace forms {

namespace {

// The window's hidden status area, and one notification in it per announcement. A screen reader
// reads a notification when it asks for it, which may be a moment after it was told: each keeps
// its own text, so that a quick second announcement cannot change what the first one says.
class AnnouncementArea : public QWidget {
public:
    explicit AnnouncementArea(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("announcements"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
};

class Announcement : public QWidget {
public:
    Announcement(AnnouncementArea *area, const QString &text) : QWidget(area)
    {
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(text);
    }
};

QAccessibleInterface *announcementRole(const QString &className, QObject *object)
{
    if (className != QLatin1String("QWidget"))
        return nullptr;
    if (auto *area = dynamic_cast<AnnouncementArea *>(object))
        return new QAccessibleWidget(area, QAccessible::StatusBar);
    if (auto *announcement = dynamic_cast<Announcement *>(object))
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    return nullptr;
}

// The notifications a window keeps: enough for the reader to catch up with a few in a row.
constexpr int kKept = 4;

struct Pending {
    QPointer<QWidget> window;
    QStringList texts;
};

int quietDepth = 0;
std::vector<Pending> pending;
bool flushQueued = false;

AnnouncementArea *areaOf(QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *area = dynamic_cast<AnnouncementArea *>(child))
            return area;
    static const bool installed = [] {
        QAccessible::installFactory(announcementRole);
        return true;
    }();
    (void)installed;
    return new AnnouncementArea(window);
}

void tell(QWidget *window, const QString &text)
{
    AnnouncementArea *area = areaOf(window);
    const QObjectList told = area->children();
    for (qsizetype i = 0; i + kKept <= told.size(); ++i)
        delete told.at(i);
    auto *announcement = new Announcement(area, text);
    // The notification "appears": the screen reader speaks it.
    QAccessibleEvent event(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace

namespace Announcer {

void shown(const QWidget *control, const QString &text)
{
    if (quietDepth > 0 || !control || text.isEmpty() || !control->isVisible())
        return;
    QWidget *window = control->window();
    if (pending.empty() || pending.back().window != window)
        pending.push_back({window, {}});
    // The same words twice in a row (a caption set again to what it shows) are said once.
    if (pending.back().texts.isEmpty() || pending.back().texts.constLast() != text)
        pending.back().texts.append(text);
    if (!std::exchange(flushQueued, true))
        QTimer::singleShot(0, [] { flush(); });
}

void flush()
{
    flushQueued = false;
    std::vector<Pending> told;
    told.swap(pending);
    for (const Pending &each : told)
        if (each.window)
            tell(each.window, each.texts.join(QLatin1Char('\n')));
}

Quiet::Quiet() { ++quietDepth; }

Quiet::~Quiet() { --quietDepth; }

QString lastTold(const QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *area = dynamic_cast<AnnouncementArea *>(child))
            if (!area->children().isEmpty())
                return static_cast<QWidget *>(area->children().constLast())->accessibleName();
    return QString();
}

} // namespace Announcer

} // namespace forms

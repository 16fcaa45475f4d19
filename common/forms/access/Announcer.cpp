#include "forms/access/Announcer.h"

#include "forms/kinds/Label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

struct Told {
    const QWidget *control;
    QString text;
};

struct Pending {
    QPointer<QWidget> window;
    std::vector<Told> texts;
};

int quietDepth = 0;
std::vector<Pending> pending;
bool flushQueued = false;
// How often the end of a handler waits for a window just shown to become active: the screen
// reader first presents the window coming up, and would cut short what was told before.
constexpr int kActivationWaits = 10;
constexpr int kActivationWaitMs = 50;
int activationWaits = 0;
std::vector<QPointer<const QWidget>> justShown;

void flushAfterHandler()
{
    const bool waiting = std::any_of(justShown.begin(), justShown.end(), [](const QPointer<const QWidget> &window) {
        return window && window->isVisible() && !window->isActiveWindow();
    });
    if (waiting && activationWaits++ < kActivationWaits) {
        QTimer::singleShot(kActivationWaitMs, [] { flushAfterHandler(); });
        return;
    }
    activationWaits = 0;
    justShown.clear();
    Announcer::flush();
}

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

void shown(const QWidget *control, const QString &text, Change change)
{
    if (quietDepth > 0 || !control || text.isEmpty() || !control->isVisible())
        return;
    QWidget *window = control->window();
    if (pending.empty() || pending.back().window != window)
        pending.push_back({window, {}});
    std::vector<Told> &texts = pending.back().texts;
    if (change == Change::Replaces)
        std::erase_if(texts, [control](const Told &told) { return told.control == control; });
    texts.push_back({control, text});
    if (!std::exchange(flushQueued, true))
        QTimer::singleShot(0, [] { flushAfterHandler(); });
}

void windowShown(const QWidget *window)
{
    if (quietDepth > 0 || !window || !window->isVisible())
        return;
    justShown.emplace_back(window);
    std::vector<const Label *> labels;
    for (const Label *label : window->findChildren<const Label *>())
        if (label->isVisible() && !label->caption().isEmpty())
            labels.push_back(label);
    const auto placeOf = [window](const Label *label) {
        return QRect(label->mapTo(window, QPoint(0, 0)), label->size());
    };
    std::sort(labels.begin(), labels.end(), [&](const Label *a, const Label *b) {
        const QRect first = placeOf(a), second = placeOf(b);
        return std::pair(first.top(), first.left()) < std::pair(second.top(), second.left());
    });
    // A label whose middle lies within the height of a line's first label stands on that line.
    std::vector<std::vector<const Label *>> lines;
    for (const Label *label : labels) {
        const QRect first = lines.empty() ? QRect() : placeOf(lines.back().front());
        const int middle = placeOf(label).center().y();
        if (!lines.empty() && middle >= first.top() && middle <= first.bottom())
            lines.back().push_back(label);
        else
            lines.push_back({label});
    }
    for (std::vector<const Label *> &line : lines) {
        std::sort(line.begin(), line.end(),
                  [&](const Label *a, const Label *b) { return placeOf(a).left() < placeOf(b).left(); });
        QStringList captions;
        for (const Label *label : line)
            captions.append(label->caption());
        shown(window, captions.join(QLatin1Char(' ')), Change::Adds);
    }
}

void flush()
{
    flushQueued = false;
    std::vector<Pending> told;
    told.swap(pending);
    for (const Pending &each : told)
        if (each.window)
            if (!each.texts.empty()) {
                QStringList texts;
                for (const Told &told : each.texts)
                    texts.append(told.text);
                tell(each.window, texts.join(QLatin1Char('\n')));
            }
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

#include "forms/access/Announcer.h"

#include "forms/access/Access.h"

#include <QAccessible>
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
class AnnouncementArea : public QWidget, public DeclaresAccess {
public:
    explicit AnnouncementArea(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("announcements"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    Access access() const override { return {.role = QAccessible::StatusBar}; }
};

class Announcement : public QWidget, public DeclaresAccess {
public:
    Announcement(AnnouncementArea *area, const QString &text) : QWidget(area)
    {
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(text);
    }
    Access access() const override { return {.role = QAccessible::Notification}; }
};

// The notifications a window keeps: enough for the reader to catch up with a few in a row.
constexpr int kKept = 4;

// How often the end of a handler waits for a window just shown to become active: the screen
// reader first presents the window coming up, and would cut short what was told before.
constexpr int kActivationWaits = 10;
constexpr int kActivationWaitMs = 50;

AnnouncementArea *areaOf(QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *area = dynamic_cast<AnnouncementArea *>(child))
            return area;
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

Announcer::Announcer() = default;

Announcer::~Announcer() = default;

void Announcer::flushAfterHandler()
{
    const bool waiting = std::any_of(mJustShown.begin(), mJustShown.end(), [](const QPointer<const QWidget> &window) {
        return window && window->isVisible() && !window->isActiveWindow();
    });
    if (waiting && mActivationWaits++ < kActivationWaits) {
        QTimer::singleShot(kActivationWaitMs, this, [this] { flushAfterHandler(); });
        return;
    }
    mActivationWaits = 0;
    mJustShown.clear();
    flush();
}

void Announcer::shown(const QWidget *control, const QString &text, Change change)
{
    if (mQuietDepth > 0 || !control || text.isEmpty() || !control->isVisible())
        return;
    QWidget *window = control->window();
    if (mPending.empty() || mPending.back().window != window)
        mPending.push_back({window, {}});
    std::vector<Told> &texts = mPending.back().texts;
    if (change == Change::Replaces)
        std::erase_if(texts, [control](const Told &told) { return told.control == control; });
    texts.push_back({control, text});
    if (!std::exchange(mFlushQueued, true))
        QTimer::singleShot(0, this, [this] { flushAfterHandler(); });
}

void Announcer::windowShown(const QWidget *window, const std::vector<Caption> &labels)
{
    if (mQuietDepth > 0 || !window || !window->isVisible())
        return;
    mJustShown.emplace_back(window);
    std::vector<const Caption *> shownLabels;
    for (const Caption &label : labels)
        if (label.widget->isVisible() && !label.text.isEmpty())
            shownLabels.push_back(&label);
    const auto placeOf = [window](const Caption *label) {
        return QRect(label->widget->mapTo(window, QPoint(0, 0)), label->widget->size());
    };
    std::sort(shownLabels.begin(), shownLabels.end(), [&](const Caption *a, const Caption *b) {
        const QRect first = placeOf(a), second = placeOf(b);
        return std::pair(first.top(), first.left()) < std::pair(second.top(), second.left());
    });
    // A label whose middle lies within the height of a line's first label stands on that line.
    std::vector<std::vector<const Caption *>> lines;
    for (const Caption *label : shownLabels) {
        const QRect first = lines.empty() ? QRect() : placeOf(lines.back().front());
        const int middle = placeOf(label).center().y();
        if (!lines.empty() && middle >= first.top() && middle <= first.bottom())
            lines.back().push_back(label);
        else
            lines.push_back({label});
    }
    for (std::vector<const Caption *> &line : lines) {
        std::sort(line.begin(), line.end(),
                  [&](const Caption *a, const Caption *b) { return placeOf(a).left() < placeOf(b).left(); });
        QStringList captions;
        for (const Caption *label : line)
            captions.append(label->text);
        shown(window, captions.join(QLatin1Char(' ')), Change::Adds);
    }
}

void Announcer::flush()
{
    mFlushQueued = false;
    std::vector<Pending> told;
    told.swap(mPending);
    for (const Pending &each : told)
        if (each.window)
            if (!each.texts.empty()) {
                QStringList texts;
                for (const Told &told : each.texts)
                    texts.append(told.text);
                tell(each.window, texts.join(QLatin1Char('\n')));
            }
}

Announcer::Quiet::Quiet(Announcer *announcer) : mAnnouncer(announcer)
{
    if (mAnnouncer)
        ++mAnnouncer->mQuietDepth;
}

Announcer::Quiet::~Quiet()
{
    if (mAnnouncer)
        --mAnnouncer->mQuietDepth;
}

QString Announcer::lastTold(const QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *area = dynamic_cast<AnnouncementArea *>(child))
            if (!area->children().isEmpty())
                return static_cast<QWidget *>(area->children().constLast())->accessibleName();
    return QString();
}

} // namespace forms

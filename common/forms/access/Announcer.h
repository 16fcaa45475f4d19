#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace forms {

// What a handler shows in answer to the user (a label's or a button's new caption, a list's new
// line, a printed line) is spoken by a screen reader once, in the form's own words, wherever the focus is: the
// user cannot see that it changed, and would not otherwise hear it.
//
// The controls report what they show; what one handler shows is gathered and told when the
// handler returns, or before it moves the focus (the result is heard before the focus's new
// place). It is told as a notification inside a status area that the window keeps hidden: the
// screen reader speaks a notification that appears there by its text alone, without a role word.
// The application owns the one announcer of its program (see Application::announcer()).
class Announcer : public QObject {
public:
    Announcer();
    ~Announcer() override;
    Announcer(const Announcer &) = delete;
    Announcer &operator=(const Announcer &) = delete;

    // How a control's new text stands to what it showed: a caption replaces the one before (set
    // twice by one handler, only the last is told), a list's or a surface's line comes after the
    // others.
    enum class Change { Replaces, Adds };

    // The control now shows the text. Nothing is told of a control that is not showing, of an
    // empty text, or while a Quiet lives.
    void shown(const QWidget *control, const QString &text, Change change = Change::Replaces);

    // A caption on a window, where it stands on it.
    struct Caption {
        const QWidget *widget;
        QString text;
    };
    // A window that a handler shows is told like a message box is: the captions of its labels,
    // line by line as they stand on it, left to right in a line (an addition quiz's "345 + 678 =").
    void windowShown(const QWidget *window, const std::vector<Caption> &labels);

    // Tells at once what has been gathered.
    void flush();

    // While one lives, what the controls show is not in answer to the user: a form loading, a
    // timer's tick. Without an announcer there is nothing to quiet.
    class Quiet {
    public:
        explicit Quiet(Announcer *announcer);
        ~Quiet();
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;

    private:
        QPointer<Announcer> mAnnouncer;
    };

    // What was last told in the window, empty if nothing: for tests, which have no screen reader.
    static QString lastTold(const QWidget *window);

private:
    struct Told {
        const QWidget *control;
        QString text;
    };
    struct Pending {
        QPointer<QWidget> window;
        std::vector<Told> texts;
    };

    void flushAfterHandler();

    int mQuietDepth = 0;
    std::vector<Pending> mPending;
    bool mFlushQueued = false;
    // How often the end of this handler has waited for a window just shown to become active.
    int mActivationWaits = 0;
    std::vector<QPointer<const QWidget>> mJustShown;
};

} // namespace forms

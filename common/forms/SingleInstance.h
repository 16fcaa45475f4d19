#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace forms {

// One copy of a program for each user and display. The first copy listens on a socket named
// after the program and the display in the user's runtime folder; a second start finds it there,
// tells it to bring its window to the front, and ends. A socket left behind by a copy that was
// killed is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &program, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Whether this copy is the one that runs: false when another copy was running and has been
    // told to come to the front.
    bool isFirst() const { return mFirst; }

    // Where the socket lives (a test or a tool may want to see it).
    QString socketPath() const { return mPath; }

signals:
    // Another start asked this copy to show itself.
    void raiseRequested();

private:
    void answerSecondStart();

    QString mPath;
    int mListener = -1;
    bool mFirst = true;
    QSocketNotifier *mNotifier = nullptr;
};

// Brings the program's windows to the front: its shown forms, and the modal box it waits in.
void raiseProgramWindow();

} // namespace forms

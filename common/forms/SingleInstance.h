#pragma once

#include <QObject>
#include <QString>
#include <thread>

namespace forms {

// One copy of a program for each user and display. The first copy listens on a socket named
// after the program and the display in the user's runtime folder; a second start finds it there,
// tells it to bring its window to the front, and ends once it has answered. A socket left behind
// by a copy that was killed, or held by one that does not answer within a short time (stopped), is
// taken over. Where the folder is not the user's alone, every copy runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &program, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Whether this copy is the one that runs: false when another copy was running and has been
    // told to come to the front.
    bool isFirst() const { return mFirst; }

    // Where the socket lives (a test or a tool may want to see it); empty when there is none.
    QString socketPath() const { return mPath; }

    // How long a start waits for a running copy to answer, in milliseconds.
    static constexpr int kAnswerTimeout = 2000;

signals:
    // Another start asked this copy to show itself, with the activation token its desktop gave it
    // (empty where it had none).
    void raiseRequested(const QString &activationToken);

private:
    void answerStarts();

    QString mPath;
    int mListener = -1;
    int mStop[2] = {-1, -1};   // a pipe that ends the answering thread
    unsigned long long mSocketInode = 0;
    bool mFirst = true;
    std::thread mAnswering;
};

// Lets the next window activation use the token another start handed over (on Wayland; X11 needs none).
void useActivationToken(const QString &activationToken);

// Brings the program's windows to the front: its shown forms, and the modal box it waits in.
void raiseProgramWindow(const QString &activationToken = {});

} // namespace forms

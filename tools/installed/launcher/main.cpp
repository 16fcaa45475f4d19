// The suite's launcher: one row for each of the twelve deliverables, by the caption of its
// start-up form, with a line on what it does. A button starts its program as a separate process,
// a new copy each time, as a desktop's menu does. A deliverable that this build lacks keeps its
// row, disabled, with the reason.
#include "Suite.h"

#include "core/CommandLine.h"
#include "core/Version.h"
#include "forms/access/AccessibleRoles.h"
#include "forms/hosting/Display.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    const QString name = QStringLiteral("launcher");
    forms::CommandLine commandLine(QStringLiteral("coursework"),
                                   QStringLiteral("课程练习程序的启动器：列出十二个程序，每行一个按钮，每单击一次就启动它的一个新窗口。"));
    commandLine.acceptToolkitOptions();
    commandLine.process(argc, argv);
    forms::requireDisplay(argc, argv, name);
    QApplication app(argc, argv);
    // The desktop entry coursework.desktop: the window's class and app id.
    QApplication::setApplicationName(QStringLiteral("coursework"));
    QGuiApplication::setDesktopFileName(QStringLiteral("coursework"));
    QApplication::setApplicationVersion(forms::versionText());
    // Its window reads as a window, as every program's does.
    forms::installAccessibleRoles();
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    const QString launcherTitle = QStringLiteral("课程练习程序");
    QWidget window;
    window.setWindowTitle(launcherTitle);
    auto *layout = new QGridLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("选择要运行的程序：")), 0, 0, 1, 2);
    const QString here = QCoreApplication::applicationDirPath();
    int row = 1;
    for (const suite::Deliverable &deliverable : suite::deliverables()) {
        const suite::Start start = suite::startOf(deliverable, here);
        auto *button = new QPushButton(deliverable.caption);
        auto *line = new QLabel(start.missing.isEmpty() ? deliverable.description
                                                        : QStringLiteral("%1（%2）").arg(deliverable.description, start.missing));
        button->setAccessibleDescription(line->text());
        button->setToolTip(deliverable.name);
        line->setBuddy(button);
        if (!start.missing.isEmpty()) {
            button->setEnabled(false);
            line->setEnabled(false);
        }
        QObject::connect(button, &QPushButton::clicked, &window, [start, &window, launcherTitle] {
            const QString failure = suite::run(start);
            if (!failure.isEmpty())
                QMessageBox::warning(&window, launcherTitle, failure);
        });
        layout->addWidget(button, row, 0);
        layout->addWidget(line, row, 1);
        ++row;
    }
    window.show();
    return QApplication::exec();
}

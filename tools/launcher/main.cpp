// The suite's launcher: a window with a button for every program that has been built. Each
// button starts its program as a separate process; the launcher shares nothing else with them.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// `name` is both the build folder and the executable inside it; `title` is UTF-8 text for the
// user.
struct Program {
    const char *name;
    const char *title;
};

// The buttons appear in this order.
constexpr Program kPrograms[] = {
    {"prjStaffTransfer", "人员调动"}, {"prjSketch", "画图"},         {"prjScoreEntry", "成绩录入"},
    {"prjTextCount", "字符统计"},     {"prjPayQuery", "收入查询"},   {"prjLoginQuiz", "密码与计算"},
    {"prjMeanQuiz", "平均值"},        {"prjCharFigure", "显示图形"}, {"prjCountryFacts", "国家信息"},
    {"prjObjectNames", "显示对象名称"}, {"prjWelcome", "显示文字"},
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    QWidget window;
    window.setWindowTitle(QStringLiteral("课程练习程序"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("选择要运行的程序：")));
    int shown = 0;
    for (const Program &program : kPrograms) {
        // One arg() fills both places: prjSketch gives SUITE_BUILD_DIR/prjSketch/prjSketch.
        const QString path = QStringLiteral(SUITE_BUILD_DIR "/%1/%1").arg(QLatin1String(program.name));
        // Tested once, while the window is built, so a program built later gets its button only
        // when the launcher is started again.
        if (!QFileInfo(path).isExecutable())
            continue;
        auto *button = new QPushButton(QStringLiteral("%1（%2）").arg(QString::fromUtf8(program.title),
                                                                  QLatin1String(program.name)));
        // Assistive tools read the title alone, without the program name in brackets.
        button->setAccessibleName(QString::fromUtf8(program.title));
        // `path` is captured by value because it ends with this turn of the loop, long before a
        // click. `window` can be a reference, since it lives until exec() returns.
        QObject::connect(button, &QPushButton::clicked, &window, [path, &window] {
            // False means that the process could not be started; a program that fails later is not
            // reported here.
            if (!QProcess::startDetached(path, {}))
                QMessageBox::warning(&window, QStringLiteral("课程练习程序"),
                                     QStringLiteral("无法启动 %1").arg(path));
        });
        layout->addWidget(button);
        ++shown;
    }
    if (shown == 0)
        layout->addWidget(new QLabel(QStringLiteral("还没有构建任何程序。")));
    window.show();
    return QApplication::exec();
}

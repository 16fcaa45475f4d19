// firstFrame_empty WIDTH HEIGHT TITLE: a toolkit window of that client size with nothing in it,
// which draws no text: beside a program it shows what its controls and their fonts cost.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argv[3]));
    window.resize(QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toInt());
    window.show();
    return QApplication::exec();
}

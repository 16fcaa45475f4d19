// A bare Qt window with the same controls as the staff transfer form, written directly against
// the toolkit: the yardstick for the runtime layer's start-up cost.
#include "FirstFrameProbe.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Sized in pixels, not points, so the text keeps the same height whatever the screen's DPI.
QFont face(int pixels)
{
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(pixels);
    return font;
}

// The parent owns the label and deletes it, so callers may drop the returned pointer. The
// rectangle is x, y, width, height in the parent's coordinates.
QLabel *label(QWidget *parent, const QString &text, QRect at, int pixels)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setFont(face(pixels));
    return l;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(face(12));
    // Declared after app, so it is destroyed first, taking its heap-made children with it; no
    // widget may outlive the application object.
    QWidget window;
    window.setWindowTitle(QStringLiteral("人员调动"));
    window.resize(345, 199);

    auto *exit = new QPushButton(QStringLiteral("退出"), &window);
    exit->setGeometry(80, 144, 49, 33);
    exit->setFont(face(14));
    auto *name = new QLineEdit(&window);
    name->setGeometry(32, 40, 65, 25);
    name->setFont(face(19));
    name->setAlignment(Qt::AlignCenter);
    auto *edit = new QLineEdit(QStringLiteral("外单位"), &window);
    edit->setGeometry(152, 40, 177, 24);
    edit->setFont(face(16));
    // Starts at y 64, where the edit above ends (40 + 24), with the same left and width, so the
    // two join like a combo box.
    auto *list = new QListWidget(&window);
    list->setGeometry(152, 64, 177, 116);
    list->setFont(face(16));
    list->addItems({"外单位", "计算机系", "数学系", "外语系", "管理系", "历史系", "生物系", "土木建筑系",
                    "物理系", "化学系", "中文系"});
    edit->setEnabled(false);
    list->setEnabled(false);
    auto *move = new QPushButton(&window);
    move->setGeometry(16, 144, 49, 33);
    // The macro must expand to a string literal, as QStringLiteral accepts nothing else.
    move->setIcon(QIcon(QStringLiteral(FIRST_FRAME_ICON)));
    move->setIconSize(QSize(32, 32));
    move->setToolTip(QStringLiteral("调动"));
    move->setEnabled(false);
    label(&window, QStringLiteral("职工所属部门"), {24, 80, 97, 17}, 14);
    label(&window, QStringLiteral("输入职工姓名"), {24, 16, 97, 17}, 14);
    label(&window, QStringLiteral("全校部门名称"), {192, 16, 97, 17}, 14);
    QLabel *dept = label(&window, QString(), {8, 104, 113, 25}, 19);
    dept->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A child label normally lets its parent's background show through; without this the white set
    // below would not be painted.
    dept->setAutoFillBackground(true);
    QPalette white = dept->palette();
    white.setColor(QPalette::Window, Qt::white);
    dept->setPalette(white);
    name->setFocus();

    // Called before show(), so that the first frame cannot come before it.
    quitAfterFirstFrame(&window);
    window.show();
    return QApplication::exec();
}

// firstFrame_bare LAYOUT: a window of plain toolkit widgets built from a program's layout table
// (as dumpLayouts writes it: a line for the form, then one a control), in the same faces and sizes: the yardstick for what the runtime
// layer adds to a program's start-up.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QCheckBox>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// The fields of a control's line, in the order dumpLayouts writes them.
enum Field {
    // The order is the table's contract: `line()` in dumpLayouts writes its fields in this
    // sequence, so a field added or moved here must be added or moved there too. FieldCount comes
    // last and so equals the number of fields, 29. `main` refuses a control row of any other
    // length, which keeps every `f[...]` index below in range.
    Kind, Name, Container, Left, Top, Width, Height, Caption, Family, PixelSize, Bold, Italic, Underline, Enabled,
    Visible, TabIndex, Style, Alignment, BorderStyle, BackColor, ForeColor, PictureFile, ToolTip, Password,
    MultiLine, Stretch, MouseIcon, Items, ScrollBars, FieldCount
};

// Undoes `escaped()` of dumpLayouts in one pass from left to right. Replacing one escape after
// another would misread a backslash followed by a real n: written as two backslashes and n, it
// must come back as backslash and n, not as a line break. A lone backslash at the very end is
// kept.
QString unescaped(const QString &field)
{
    QString text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'\\' && i + 1 < field.size()) {
            const QChar next = field[++i];
            text += next == u't' ? u'\t' : next == u'n' ? u'\n' : next;
        } else {
            text += field[i];
        }
    }
    return text;
}

QFont fontOf(const QString &family, const QString &pixels)
{
    QFont font(family);
    font.setPixelSize(pixels.toInt());
    return font;
}

// For a control's row; the overload above serves the form's line, which carries only face and
// size. Call it only when Family is set, as the five font fields are empty together.
QFont fontOf(const QStringList &f)
{
    QFont font = fontOf(f[Family], f[PixelSize]);
    font.setBold(f[Bold] == u'1');
    font.setItalic(f[Italic] == u'1');
    font.setUnderline(f[Underline] == u'1');
    return font;
}

// Splitting an empty text would give one empty entry, and so a blank row in a list that should
// have none.
QStringList items(const QStringList &f)
{
    return f[Items].isEmpty() ? QStringList() : f[Items].split(u'\n');
}

Qt::Alignment horizontal(const QString &alignment)
{
    return alignment == u'1' ? Qt::AlignRight : alignment == u'2' ? Qt::AlignHCenter : Qt::AlignLeft;
}

// The roles come from the caller because each kind of widget draws its background and text from
// different ones. An empty colour field leaves the toolkit's own colour, and with both empty the
// widget gets no palette of its own.
void paint(QWidget *widget, QPalette::ColorRole back, QPalette::ColorRole fore, const QStringList &f)
{
    if (f[BackColor].isEmpty() && f[ForeColor].isEmpty())
        return;
    QPalette palette = widget->palette();
    if (!f[BackColor].isEmpty())
        palette.setColor(back, QColor(f[BackColor]));
    if (!f[ForeColor].isEmpty())
        palette.setColor(fore, QColor(f[ForeColor]));
    widget->setPalette(palette);
}

// Makes the widget for one row and gives it to `parent`, which owns it. Only what depends on the
// kind is set here; geometry, font, cursor, tool tip and state are set by `main`. Null means that
// the row has no widget, and `main` skips it.
QWidget *make(const QStringList &f, QWidget *parent)
{
    const QString &kind = f[Kind];
    if (kind == u"CommandButton") {
        auto *button = new QPushButton(f[Caption], parent);
        if (f[Style] == u'1' && !f[PictureFile].isEmpty()) {
            const QIcon icon(f[PictureFile]);
            button->setIcon(icon);
            // Without this the style's icon size would apply and shrink a larger picture. A
            // picture that could not be read has no sizes, and the default stays.
            if (!icon.availableSizes().isEmpty())
                button->setIconSize(icon.availableSizes().constFirst());
        }
        paint(button, QPalette::Button, QPalette::ButtonText, f);
        return button;
    }
    if (kind == u"TextBox") {
        if (f[MultiLine] == u'1') {
            auto *edit = new QPlainTextEdit(f[Caption], parent);
            const int bars = f[ScrollBars].toInt();  // 1 horizontal, 2 vertical, 3 both
            // The value is read as two bits: 2 gives no horizontal bar (2 & 1 is 0) and a vertical
            // one (2 & 2 is 2). With 0 both are switched off, where the toolkit by default shows
            // them as needed.
            edit->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            edit->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            paint(edit, QPalette::Base, QPalette::Text, f);
            return edit;
        }
        auto *edit = new QLineEdit(f[Caption], parent);
        edit->setAlignment(horizontal(f[Alignment]) | Qt::AlignVCenter);
        if (f[Password] == u'1')
            edit->setEchoMode(QLineEdit::Password);
        paint(edit, QPalette::Base, QPalette::Text, f);
        return edit;
    }
    if (kind == u"Label") {
        auto *label = new QLabel(f[Caption], parent);
        label->setWordWrap(true);
        // By default a label guesses the format from its text, and a caption that looks like
        // markup would be rendered as such.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(horizontal(f[Alignment]) | Qt::AlignTop);
        // A label does not fill its own background otherwise, and BackColor would not show.
        label->setAutoFillBackground(true);
        if (f[BorderStyle] == u'1')
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        paint(label, QPalette::Window, QPalette::WindowText, f);
        return label;
    }
    if (kind == u"ComboBox") {
        if (f[Style] == u'1') {
            // The simple style: an edit line over a list that is always shown.
            auto *box = new QWidget(parent);
            auto *column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(new QLineEdit(f[Caption], box));
            auto *list = new QListWidget(box);
            list->addItems(items(f));
            column->addWidget(list);
            return box;
        }
        auto *combo = new QComboBox(parent);
        // Style 0 has an edit line; any other value left here only lets the user pick from the
        // list.
        combo->setEditable(f[Style] == u'0');
        combo->addItems(items(f));
        // Set after the items, since the first item added to an empty box becomes current and
        // fills the edit line.
        if (combo->isEditable())
            combo->setEditText(f[Caption]);
        return combo;
    }
    if (kind == u"ListBox") {
        auto *list = new QListWidget(parent);
        list->addItems(items(f));
        return list;
    }
    if (kind == u"DataGrid") {
        // Its column count, its headers, then its cells row by row.
        const QStringList cells = items(f);
        // An empty list gives 0 here and the grid stays without columns or rows.
        const int columns = cells.value(0).toInt();
        auto *grid = new QTableWidget(parent);
        if (columns > 0) {
            // The count and the headers are taken off before dividing: with 3 columns and 10
            // entries, (10 - 1 - 3) / 3 gives 2 rows, and the cell at row 1, column 2 is entry 1 +
            // 3 + 3 + 2 = 9, the last.
            const int rows = int((cells.size() - 1 - columns) / columns);
            grid->setColumnCount(columns);
            grid->setRowCount(rows);
            grid->setHorizontalHeaderLabels(cells.mid(1, columns));
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    grid->setItem(r, c, new QTableWidgetItem(cells.at(1 + columns + r * columns + c)));
            grid->resizeColumnsToContents();
            grid->resizeRowsToContents();
        }
        return grid;
    }
    if (kind == u"Frame")
        return new QGroupBox(f[Caption], parent);
    if (kind == u"OptionButton")
        return new QRadioButton(f[Caption], parent);
    if (kind == u"CheckBox")
        return new QCheckBox(f[Caption], parent);
    if (kind == u"PictureBox") {
        auto *box = new QFrame(parent);
        // An empty field means that the row keeps its kind's border, so only an explicit 0 leaves
        // the frame off.
        if (f[BorderStyle] != u'0')
            box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setLineWidth(2);
        box->setAutoFillBackground(true);
        paint(box, QPalette::Window, QPalette::WindowText, f);
        return box;
    }
    if (kind == u"Image") {
        auto *image = new QLabel(parent);
        if (!f[PictureFile].isEmpty())
            image->setPixmap(QPixmap(f[PictureFile]));
        image->setScaledContents(f[Stretch] == u'1');
        return image;
    }
    if (kind == u"UserControl")
        return new QWidget(parent);  // a placed control: its own controls stand in it
    return nullptr; // timers and the like have nothing to show
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The fields are split before the escapes are undone, so that no text can split a line.
    QFile file(argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString());
    // A wrong number of arguments leaves the file without a name, so it fails here too.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 2;
    QWidget window;
    QWidget *client = &window;
    QMenuBar *menuBar = nullptr;
    std::map<QString, QWidget *> byName;
    std::map<QString, QMenu *> menus;
    std::vector<std::pair<int, QWidget *>> tabOrder;
    QSize clientSize;
    while (!file.atEnd()) {
        // Cuts the line break off the last field. The table must end with a line break, as
        // dumpLayouts writes it, or its last character would be lost.
        QStringList f = QString::fromUtf8(file.readLine()).chopped(1).split(u'\t');
        for (QString &field : f)
            field = unescaped(field);
        // form, width, height, title, the form's face and size, the program's face and size
        if (f.value(0) == u"form" && f.size() == 8) {
            QApplication::setFont(fontOf(f[6], f[7]));
            // Controls without a font of their own inherit this one through their parents.
            window.setFont(fontOf(f[4], f[5]));
            window.setWindowTitle(f[3]);
            clientSize = QSize(f[1].toInt(), f[2].toInt());
            continue;
        }
        if (f.size() != FieldCount)
            return 2;
        // A menu row: a menu of the menu bar, or an item of the menu its container names. The
        // controls then stand in a client area below the bar.
        if (f[Kind] == u"Menu") {
            // Made at the first menu row, so a form without menus has its controls directly in the
            // window. Controls read before that row would stay in the window, not in the client
            // area.
            if (!menuBar) {
                menuBar = new QMenuBar(&window);
                client = new QWidget(&window);
            }
            QMenu *menu = nullptr;
            if (const auto parent = menus.find(f[Container]); parent != menus.end()) {
                QAction *item = parent->second->addAction(f[Caption]);
                item->setEnabled(f[Enabled] == u'1');
                item->setVisible(f[Visible] == u'1');
            } else {
                menu = menuBar->addMenu(f[Caption]);
                // State is set on the menu's action, which is its entry in the bar; making the
                // menu itself visible would pop it open.
                menu->menuAction()->setEnabled(f[Enabled] == u'1');
                menu->menuAction()->setVisible(f[Visible] == u'1');
                menus[f[Name]] = menu;
            }
            continue;
        }
        // A container is found only if its row came earlier; otherwise the control lands in the
        // client area. This is why dumpLayouts writes the rows without a container first.
        const auto container = byName.find(f[Container]);
        QWidget *widget = make(f, container == byName.end() ? client : container->second);
        if (!widget)
            continue;
        widget->setGeometry(f[Left].toInt(), f[Top].toInt(), f[Width].toInt(), f[Height].toInt());
        // A row without a font of its own takes its container's.
        if (!f[Family].isEmpty())
            widget->setFont(fontOf(f));
        if (!f[MouseIcon].isEmpty())
            widget->setCursor(QCursor(QPixmap(f[MouseIcon])));
        widget->setToolTip(f[ToolTip]);
        widget->setEnabled(f[Enabled] == u'1');
        // An explicit hide survives the showing of the window, while the other controls appear
        // together with it.
        widget->setVisible(f[Visible] == u'1');
        byName[f[Name]] = widget;
        // Labels, plain boxes and the like take no focus and stay out of the chain, as do rows
        // with a negative index.
        if (f[TabIndex].toInt() >= 0 && widget->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(f[TabIndex].toInt(), widget);
    }
    // Asked only now, because the bar's height depends on the menus in it.
    const int barHeight = menuBar ? menuBar->sizeHint().height() : 0;
    if (menuBar) {
        menuBar->setGeometry(0, 0, clientSize.width(), barHeight);
        client->setGeometry(0, barHeight, clientSize.width(), clientSize.height());
    }
    // The form's size is that of its client area, so the bar comes on top: 400 by 300 with a bar
    // of 22 makes a window of 400 by 322.
    window.resize(clientSize.width(), clientSize.height() + barHeight);
    std::sort(tabOrder.begin(), tabOrder.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each call places one widget directly after another, so the chain is built pair by pair in
    // sorted order.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    // Focus goes to the first control in tab order that can take it. `isHidden` is asked because
    // nothing is visible before the window is shown, so `isVisible` would rule out every control.
    for (const auto &[index, widget] : tabOrder)
        if (widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus();
            break;
        }
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

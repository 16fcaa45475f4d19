// dumpLayouts DIR: writes the layout table of every form of one deliverable to DIR/<form>.layout,
// one tab-separated line a row, in pixels and resolved faces, and copies the pictures that the
// rows name beside it: what firstFrame_bare builds its window of plain toolkit widgets from.
// Each row carries what its control shows once the form has loaded (texts its Load handler put
// there, list items, enabled and visible), so that the bare window's first frame shows the same.
#include "EveryForm.h"

#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "dialogs/Modal.h"
#include "forms/hosting/Application.h"
#include "forms/kinds/ComboBox.h"
#include "forms/kinds/CommandButton.h"
#include "forms/kinds/Control.h"
#include "forms/basics/Fonts.h"
#include "forms/kinds/Image.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/MenuItem.h"
#include "forms/kinds/PictureBox.h"
#include "forms/kinds/TextBox.h"
#include "forms/kinds/TimerControl.h"
#include "forms/basics/Twips.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

QString escaped(QString text)
{
    return text.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
        .replace(QStringLiteral("\t"), QStringLiteral("\\t"))
        .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
}

QString colour(const std::optional<forms::OleColor> &value)
{
    return value ? forms::toQColor(*value).name() : QString();
}

// The face the toolkit gives the font (the substitute of "宋体" and the like) and its pixel size.
QStringList fontFields(const std::optional<forms::FontSpec> &fontSpec)
{
    if (!fontSpec)
        return {QString(), QString(), QString(), QString(), QString()};
    const QFont font = forms::toQFont(*fontSpec);
    return {QFontInfo(font).family(), QString::number(font.pixelSize()), QString::number(int(fontSpec->bold)),
            QString::number(int(fontSpec->italic)), QString::number(int(fontSpec->underline))};
}

// A picture of the deliverable's own, copied out of its resources; the copy's path.
QString copied(const QString &resource, const QDir &dir)
{
    if (resource.isEmpty())
        return {};
    const QString target = dir.filePath(QFileInfo(resource).fileName());
    QFile::remove(target);
    if (!QFile::copy(resource, target)) {
        std::fprintf(stderr, "dumpLayouts: cannot copy %s\n", qPrintable(resource));
        std::exit(1);
    }
    return target;
}

// The text a control shows, and the items of its list, as the loaded form has them.
struct Shown {
    QString text;
    QStringList items;
};

Shown shownBy(const forms::ControlRow &row, const QWidget *widget)
{
    if (!widget)
        return {row.caption, {}};
    Shown shown{row.caption, {}};
    // A frame's children are controls of their own; a combo box's are its parts.
    const bool parts = QLatin1String(row.kind->name) != QLatin1String("Frame");
    const auto own = [&](auto *found) { return found ? found : parts ? widget->findChild<decltype(found)>() : nullptr; };
    if (const auto *edit = own(qobject_cast<const QLineEdit *>(widget)))
        shown.text = edit->text();
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        shown.text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        shown.text = button->text();
    if (const auto *list = own(qobject_cast<const QListWidget *>(widget)))
        for (int i = 0; i < list->count(); ++i)
            shown.items << list->item(i)->text();
    // A grid: its column count, its headers, then its cells row by row (as many rows as a first
    // frame can show).
    if (const auto *grid = qobject_cast<const QTableView *>(widget); grid && grid->model()) {
        const QAbstractItemModel *model = grid->model();
        const int columns = model->columnCount();
        shown.items << QString::number(columns);
        for (int c = 0; c < columns; ++c)
            shown.items << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < std::min(model->rowCount(), 100); ++r)
            for (int c = 0; c < columns; ++c)
                shown.items << model->index(r, c).data().toString();
    }
    if (const auto *combo = own(qobject_cast<const QComboBox *>(widget)))
        for (int i = 0; i < combo->count(); ++i)
            shown.items << combo->itemText(i);
    return shown;
}

// What the bare window needs of a row's own properties, whichever kind reads them.
struct OwnFields {
    bool enabled = true;
    bool visible = true;
    int style = 0;
    forms::Alignment alignment = forms::Alignment::Left;
    std::optional<forms::BorderStyle> borderStyle;
    QString picture;
    bool password = false;
    bool multiLine = false;
    bool stretch = false;
    int scrollBars = 0;
};

// The row's own properties, if they are K's.
template <class K>
const typename K::Properties *ownOf(const forms::ControlRow &row)
{
    return QLatin1String(row.kind->name) == QLatin1String(K::kKindName) ? &row.own<K>() : nullptr;
}

OwnFields ownFields(const forms::ControlRow &row)
{
    using namespace forms;
    OwnFields f{row.widget.enabled, row.widget.visible};
    // A border the row sets; none where it keeps its kind's.
    const auto setBorder = [&](const auto *own) {
        using Own = std::remove_cvref_t<decltype(*own)>;
        if (own->borderStyle != Own{}.borderStyle)
            f.borderStyle = own->borderStyle;
    };
    if (const auto *own = ownOf<CommandButton>(row)) {
        f.style = static_cast<int>(own->style);
        f.picture = own->picture;
    } else if (const auto *own = ownOf<ComboBox>(row)) {
        f.style = static_cast<int>(own->style);
    } else if (const auto *own = ownOf<Label>(row)) {
        f.alignment = own->alignment;
        setBorder(own);
    } else if (const auto *own = ownOf<TextBox>(row)) {
        f.alignment = own->alignment;
        setBorder(own);
        f.password = !own->passwordChar.isEmpty();
        f.multiLine = own->multiLine;
        f.scrollBars = static_cast<int>(own->scrollBars);
    } else if (const auto *own = ownOf<PictureBox>(row)) {
        setBorder(own);
        f.picture = own->picture;
    } else if (const auto *own = ownOf<Image>(row)) {
        f.picture = own->picture;
        f.stretch = own->stretch;
    } else if (const auto *own = ownOf<TimerControl>(row)) {
        f.enabled = own->enabled;
    } else if (const auto *own = ownOf<MenuItem>(row)) {
        f.enabled = own->enabled;
        f.visible = own->visible;
    } else if (const auto *own = ownOf<DataControl>(row)) {
        f.visible = own->visible;
    }
    return f;
}

QString line(const forms::ControlRow &row, const QWidget *widget, const QDir &dir)
{
    using forms::twipsToPixels;
    const forms::WidgetProperties &p = row.widget;
    const OwnFields own = ownFields(row);
    const Shown shown = shownBy(row, widget);
    const bool enabled = widget ? widget->isEnabled() : own.enabled;
    const bool visible = widget ? !widget->isHidden() : own.visible;
    QStringList f{QString::fromLatin1(row.kind->name), row.name, row.container,
                  QString::number(twipsToPixels(row.left)), QString::number(twipsToPixels(row.top)),
                  QString::number(twipsToPixels(row.width)), QString::number(twipsToPixels(row.height)),
                  escaped(shown.text)};
    f += fontFields(p.font);
    f += {QString::number(int(enabled)), QString::number(int(visible)), QString::number(p.tabIndex),
          QString::number(own.style), QString::number(int(own.alignment)),
          own.borderStyle ? QString::number(int(*own.borderStyle)) : QString(), colour(p.backColor),
          colour(p.foreColor), copied(own.picture, dir), escaped(p.toolTipText), QString::number(int(own.password)),
          QString::number(int(own.multiLine)), QString::number(int(own.stretch)), copied(p.mouseIcon, dir),
          escaped(shown.items.join(u'\n')), QString::number(own.scrollBars)};
    return f.join(u'\t');
}

// A form that asks anything while it loads (a sample it cannot read, say) ends the dump with what
// it asked: no one is there at build time to answer a box, which would wait for ever.
class NoOneToAsk : public forms::ModalSeam {
public:
    forms::MsgBoxAnswer messageBox(const QString &prompt, forms::MsgBoxStyle, const QString &) override
    {
        refuse(prompt);
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &) override
    {
        refuse(prompt);
    }
    std::optional<QString> saveFileDialog(const forms::SaveFileRequest &request) override
    {
        refuse(request.title);
    }

private:
    [[noreturn]] static void refuse(const QString &prompt)
    {
        std::fprintf(stderr, "dumpLayouts: a form asked, as it loaded: %s\n", qPrintable(prompt));
        std::exit(1);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: dumpLayouts DIR\n");
        return 2;
    }
    forms::Application runtime(argc, argv, QStringLiteral("dumpLayouts"));
    NoOneToAsk noOneToAsk;
    forms::setModalSeam(&noOneToAsk);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    for (const EveryFormEntry &entry : everyForm()) {
        const forms::Layout &layout = entry.layout();
        // A user control is dumped within the form that places it.
        const BuiltLayout built = entry.make();
        forms::Form *const loaded = built.form;
        if (!loaded)
            continue;
        loaded->runLoad();
        loaded->Show();
        QHash<QString, const QWidget *> widgets;
        for (forms::Control *control : loaded->controls())
            widgets.insert(control->name(), control->widget());
        const forms::OwnRow &form = layout.form;
        QStringList lines;
        const QStringList formFont = fontFields(form.own<forms::Form>().font.value_or(forms::defaultFormFont()));
        const QStringList appFont = fontFields(forms::defaultFormFont());
        lines << QStringList{QStringLiteral("form"), QString::number(forms::twipsToPixels(form.width)),
                             QString::number(forms::twipsToPixels(form.height)), escaped(form.caption), formFont[0],
                             formFont[1], appFont[0], appFont[1]}
                     .join(u'\t');
        // Containers before what they hold.
        for (const bool inContainer : {false, true})
            for (const forms::ControlRow &row : layout.controls)
                if (row.container.isEmpty() != inContainer)
                    lines << line(row, widgets.value(row.name), dir);
        QFile out(dir.filePath(QString::fromLatin1(entry.name) + QStringLiteral(".layout")));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(lines.join(u'\n').toUtf8() + '\n') < 0) {
            std::fprintf(stderr, "dumpLayouts: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    forms::setModalSeam(nullptr);
    return 0;
}

#include "forms/access/AccessibleRoles.h"

#include "forms/kinds/ComboBox.h"
#include "forms/basics/DrawingSurface.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Image.h"
#include "forms/kinds/PictureBox.h"
#include "forms/kinds/UserControl.h"

#include <QAccessibleWidget>

namespace forms {

namespace {

// A drawing surface (a form's client area, a picture box), read as the text it has printed since
// its last Cls: what the user reads on it exists as more than pixels.
class PrintedTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    PrintedTextAccessible(DrawingSurface *surface, QAccessible::Role role) : QAccessibleWidget(surface, role) {}
    // The widget's named texts (its name, its description) stay as the toolkit gives them.
    using QAccessibleWidget::text;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString printed = printedText();
        if (endOffset < 0 || endOffset > printed.size())
            endOffset = int(printed.size());
        startOffset = qBound(0, startOffset, endOffset);
        return printed.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(printedText().size()); }

    // Nothing printed can be selected or edited, and no caret shows on it.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return {};
    }

private:
    QString printedText() const { return static_cast<const DrawingSurface *>(widget())->printedText(); }
};

QAccessibleInterface *roleOf(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *form = qobject_cast<Form *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (className == QLatin1String(Image::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String(PictureBox::staticMetaObject.className()))
        return new PrintedTextAccessible(static_cast<DrawingSurface *>(widget), QAccessible::Canvas);
    if (className == QLatin1String(FormClient::staticMetaObject.className()))
        return new PrintedTextAccessible(static_cast<DrawingSurface *>(widget), QAccessible::Client);
    if (className == QLatin1String(ComboBox::staticMetaObject.className())) {
        // The simple combo box is itself the combo box (its edit field and list are its parts);
        // a drop-down one only holds the toolkit's combo box, which stands for it.
        const auto *combo = static_cast<ComboBox *>(widget);
        return new QAccessibleWidget(widget, combo->dropDown() ? QAccessible::Client : QAccessible::ComboBox);
    }
    if (QAccessibleInterface *reading = ComboBox::readingOf(className, object))
        return reading;
    if (className == QLatin1String(UserControl::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    // A plain top-level window (a tool's own) is a window like every form.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleOf);
        return true;
    }();
    (void)installed;
}

} // namespace forms

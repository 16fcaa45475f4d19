#include "forms/access/AccessibleFactory.h"

#include "forms/access/Access.h"
#include "forms/access/AccessibleLineEdit.h"
#include "forms/access/CaretFilter.h"
#include "forms/basics/DrawingSurface.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace forms {

namespace {

// A drawing surface (a form's client area, a picture box), read as the text it has printed since
// its last Cls: what the user reads on it exists as more than pixels.
class PrintedTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    PrintedTextAccessible(QWidget *widget, const DrawingSurface *surface, QAccessible::Role role)
        : QAccessibleWidget(widget, role), mSurface(surface)
    {
    }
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
    QString printedText() const { return mSurface->printedText(); }

    const DrawingSurface *mSurface;
};

// Called for each class of the object in turn, its own first, until one gives a reading; the
// toolkit's own readings are asked after this at each step.
QAccessibleInterface *readingOf(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *declaring = dynamic_cast<DeclaresAccess *>(object)) {
        if (QAccessibleInterface *own = declaring->ownReading())
            return own;
        const Access access = declaring->access();
        if (access.printedOn)
            return new PrintedTextAccessible(widget, access.printedOn, access.role);
        if (access.role != QAccessible::NoRole)
            return new QAccessibleWidget(widget, access.role);
    }
    // The toolkit keeps a spin box's own line out of the tree; so does this.
    if (auto *box = qobject_cast<QLineEdit *>(object); box && box->objectName() != QLatin1String("qt_spinbox_lineedit"))
        return new AccessibleLineEdit(box);
    // A plain top-level window (a tool's own) is a window like every form: asked last, once no
    // class of its own has given it a reading.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(readingOf);
        installCaretFilter();
        return true;
    }();
    (void)installed;
}

} // namespace forms

#include "forms/access/CaretFilter.h"

#include <QAccessible>
#include <QWidget>

namespace forms {

namespace {

QAccessible::UpdateHandler passedOn = nullptr;

void hear(QAccessibleEvent *event);

// Hands the event to the platform's bridge as if no handler were installed.
void passOn(QAccessibleEvent *event)
{
    if (passedOn) {
        passedOn(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(hear);
}

void hear(QAccessibleEvent *event)
{
    if (reachesAssistiveTools(*event))
        passOn(event);
}

} // namespace

bool reachesAssistiveTools(const QAccessibleEvent &event)
{
    // The toolkit has already applied a table's model change to its reading of the table before it
    // calls the handler; passed on, it would apply it twice. The bridge itself sends nothing for it.
    if (event.type() == QAccessible::TableModelChanged)
        return false;
    if (event.type() == QAccessible::TextCaretMoved) {
        const auto *widget = qobject_cast<const QWidget *>(event.object());
        if (widget && !widget->hasFocus())
            return false;
    }
    return true;
}

void installCaretFilter()
{
    static const bool installed = [] {
        passedOn = QAccessible::installUpdateHandler(hear);
        return true;
    }();
    (void)installed;
}

} // namespace forms

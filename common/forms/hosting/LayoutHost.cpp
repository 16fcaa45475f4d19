#include "forms/hosting/LayoutHost.h"

#include "forms/access/AccessibleNames.h"
#include "forms/access/AccessibleRoles.h"

#include <QWidget>
#include <algorithm>

namespace forms {

void LayoutHost::buildControls(const Layout &layout, QWidget *client)
{
    installAccessibleRoles();
    mLayoutName = layout.form.name;
    mContext = client;
    // A control is made in its container, so frames come first whatever the row order.
    std::vector<const ControlRow *> waiting;
    for (const ControlRow &row : layout.controls) {
        if (!row.kind->make)
            throw LayoutError(QStringLiteral("%1.%2: a %3 is placed by its host, not by a layout row")
                                  .arg(mLayoutName, row.name, QString::fromLatin1(row.kind->name))
                                  .toStdString());
        waiting.push_back(&row);
    }
    std::vector<std::pair<const ControlRow *, Control *>> made;
    while (!waiting.empty()) {
        const auto before = waiting.size();
        std::erase_if(waiting, [&](const ControlRow *row) {
            QWidget *parent = client;
            if (!row->container.isEmpty()) {
                Control *frame = mByName.value(row->container);
                if (!frame)
                    return false;
                parent = frame->containerWidget();
                if (!parent)
                    throw LayoutError(QStringLiteral("%1.%2: %3 holds no controls")
                                          .arg(mLayoutName, row->name, row->container)
                                          .toStdString());
            }
            Control *control = row->kind->make(*row, parent);
            mByName.insert(row->name, control);
            made.emplace_back(row, control);
            return true;
        });
        if (waiting.size() == before)
            throw LayoutError(QStringLiteral("%1.%2: no container %3")
                                  .arg(mLayoutName, waiting.front()->name, waiting.front()->container)
                                  .toStdString());
    }
    // In the order of the rows, whatever order the frames asked for.
    for (const ControlRow &row : layout.controls)
        mControls.push_back(mByName.value(row.name));

    for (Control *control : mControls)
        if (control->widget() && control->takesFocus() && control->tabIndex() >= 0)
            mTabOrder.push_back(control);
    std::stable_sort(mTabOrder.begin(), mTabOrder.end(),
                     [](const Control *a, const Control *b) { return a->tabIndex() < b->tabIndex(); });
    for (std::size_t i = 1; i < mTabOrder.size(); ++i)
        QWidget::setTabOrder(mTabOrder[i - 1]->widget(), mTabOrder[i]->widget());

    for (Control *control : mControls)
        control->bind(*this);
    nameFromLayout(mControls, layout.form.caption);
}

LayoutHost *LayoutHost::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *host = dynamic_cast<LayoutHost *>(w))
            return host;
    return nullptr;
}

void LayoutHost::focusFirstControl(const QWidget *window)
{
    for (Control *control : mTabOrder) {
        QWidget *w = control->widget();
        // A combo box takes the focus in its edit field, the frame's focus proxy.
        const QWidget *taker = w->focusProxy() ? w->focusProxy() : w;
        // Tab's own rule: an option group is entered at its one tab stop.
        if (w->isEnabled() && w->isVisibleTo(window) && (taker->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void LayoutHost::missingControl(const QString &name) const
{
    throw LayoutError(QStringLiteral("%1 has no control %2 of that kind").arg(mLayoutName, name).toStdString());
}

} // namespace forms

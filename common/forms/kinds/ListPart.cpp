#include "forms/kinds/ListPart.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <utility>

namespace forms {

ListPart::ListPart(QWidget *parent) : QListWidget(parent)
{
    // Every entry is one line high: adding one costs the same however long the list is.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A line longer than the list is cut at its edge, never shortened to "…", and the list never
    // scrolls sideways: a vertical bar only, when the lines do not fit.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
            emit chosen(row);
    });
}

void ListPart::append(const QString &entry) { addItem(entry); }

QString ListPart::entry(int index) const { return item(index) ? item(index)->text() : QString(); }

// Arriving in the list chooses nothing. The toolkit's list would make its first entry current
// without showing it chosen: ListIndex would change by itself, and the first arrow key would then
// pass over that entry (a list of one entry would not move at all, and a screen reader would never
// read it). With no entry current, an arrow key goes to the first entry and chooses it.
void ListPart::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->update();
}

// The list's viewport passes the mouse on even while the list is disabled; then it chooses nothing.
void ListPart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        mPressedOnEntry = itemAt(event->position().toPoint()) != nullptr;
    QListWidget::mousePressEvent(event);
}

void ListPart::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && std::exchange(mPressedOnEntry, false) && currentRow() >= 0)
        emit chosen(currentRow());
}

} // namespace forms

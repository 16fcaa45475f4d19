#include "forms/ListPart.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <utility>

namespace forms {

ListPart::ListPart(QWidget *parent) : QListWidget(parent)
{
    // Every entry is one line high: adding one costs the same however long the list is.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
            emit chosen(row);
    });
}

void ListPart::append(const QString &entry) { addItem(entry); }

QString ListPart::entry(int index) const { return item(index) ? item(index)->text() : QString(); }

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

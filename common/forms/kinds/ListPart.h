#pragma once

#include <QListWidget>

namespace forms {

// The list of a list box and of a simple combo box: entries in the order they were added, one
// chosen at a time. A click chooses the entry that the button comes up on, where a press on an
// entry slid along the list; moving through the list with the arrow keys chooses as it goes.
class ListPart : public QListWidget {
    Q_OBJECT
public:
    explicit ListPart(QWidget *parent);

    // Adds an entry after the last one.
    void append(const QString &entry);
    QString entry(int index) const;

signals:
    // The user chose the entry at this row.
    void chosen(int row);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool mPressedOnEntry = false;
};

} // namespace forms

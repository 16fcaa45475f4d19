#pragma once

#include "forms/kinds/Control.h"

#include <QObject>

class QAction;
class QMenu;

namespace forms {

// A menu item (layout rows name it `kind<MenuItem>`). A row without a container is a menu of the
// form's menu bar, which opens its list; a row whose container names such a menu is an item of
// its list, raising Click when chosen. Neither has a widget of its own.
class MenuItem : public QObject, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "Menu";
    struct Properties {
        bool enabled = true;
        bool visible = true;
        QString container;  // an item: the menu that lists it
    };

    MenuItem(const ControlRow &row, QWidget *parent);

    // The list of a menu of the bar, where its items are placed; null for an item.
    QWidget *containerWidget() override;

    QString caption() const;
    void setCaption(const QString &caption);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isVisible() const;
    void setVisible(bool visible);

    // What the user chooses: the entry of the bar, or the item in its menu's list.
    QAction *action() const { return mAction; }

signals:
    void Click();

private:
    QMenu *mMenu = nullptr;  // a menu of the bar: its list
    QAction *mAction = nullptr;
};

} // namespace forms

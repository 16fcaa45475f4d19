#include "forms/kinds/MenuItem.h"

#include "forms/hosting/Form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

MenuItem::MenuItem(const ControlRow &row, QWidget *parent) : QObject(parent), Control(row)
{
    setObjectName(row.name);
    if (auto *list = qobject_cast<QMenu *>(parent)) {
        mAction = list->addAction(row.caption);
        connect(mAction, &QAction::triggered, this, [this] { emit Click(); });
    } else {
        auto *form = qobject_cast<Form *>(parent->window());
        if (!form)
            throw LayoutError(QStringLiteral("%1: a menu belongs to a form").arg(row.name).toStdString());
        mMenu = form->menuBar()->addMenu(row.caption);
        mAction = mMenu->menuAction();
    }
    mAction->setObjectName(row.name);
    mAction->setEnabled(row.own<MenuItem>().enabled);
    mAction->setVisible(row.own<MenuItem>().visible);
}

QWidget *MenuItem::containerWidget() { return mMenu; }

QString MenuItem::caption() const { return mAction->text(); }

void MenuItem::setCaption(const QString &caption) { mAction->setText(caption); }

bool MenuItem::isEnabled() const { return mAction->isEnabled(); }

void MenuItem::setEnabled(bool enabled) { mAction->setEnabled(enabled); }

bool MenuItem::isVisible() const { return mAction->isVisible(); }

void MenuItem::setVisible(bool visible) { mAction->setVisible(visible); }

} // namespace forms

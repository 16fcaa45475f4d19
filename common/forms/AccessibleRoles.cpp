/*
 * Tells assistive tools the role of a form, an image or a picture box, through a factory that the
 * toolkit queries for an object's interface.
 */
#include "forms/AccessibleRoles.h"

#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/PictureBox.h"

#include <QAccessibleWidget>

namespace forms {

namespace {

QAccessibleInterface *roleOf(const QString &className, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    // The toolkit retries with each base class name, so classes derived from Image match too.
    if (className == QLatin1String(Image::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (className == QLatin1String(PictureBox::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Canvas);
    // Null leaves the object to other factories.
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

/*
 * A group box whose title and accessible name are both set from one caption.
 */
#include "forms/Frame.h"

namespace forms {

Frame::Frame(QWidget *parent) : QGroupBox(parent) {}

void Frame::setCaption(const QString &caption)
{
    setTitle(caption);
    updateAccessibleName(caption);
}

void Frame::applyOwn(const ControlRow &row) { setCaption(row.caption); }

} // namespace forms

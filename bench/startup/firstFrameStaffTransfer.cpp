// The staff transfer program as it starts, ending at its first shown frame.
#include "FirstFrameProbe.h"
#include "frmStaffTransfer.h"

#include <QApplication>

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjStaffTransfer"));
    frmStaffTransfer &form = forms::instance<frmStaffTransfer>();
    quitAfterFirstFrame(&form);
    form.Show();
    return QApplication::exec();
}

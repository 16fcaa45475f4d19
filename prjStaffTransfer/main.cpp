/*
 * Creates the application and runs it with the transfer form.
 */
#include "frmStaffTransfer.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjStaffTransfer"));
    return program.run<frmStaffTransfer>();
}

/*
 * Runs frmObjectNames as the start form and returns the exit code.
 */
#include "frmObjectNames.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjObjectNames"));
    return program.run<frmObjectNames>();
}

/*
 * Runs the application with frmPayQuery and returns its result as exit code.
 */
#include "frmPayQuery.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjPayQuery"));
    return program.run<frmPayQuery>();
}

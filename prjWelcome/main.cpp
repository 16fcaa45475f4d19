/*
 * Starts the program on its one form; run() supplies the exit code.
 */
#include "frmWelcome.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjWelcome"));
    return program.run<frmWelcome>();
}

/*
 * Starts the program on its one form; run() supplies the exit code.
 */
#include "frmTextCount.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjTextCount"));
    return program.run<frmTextCount>();
}

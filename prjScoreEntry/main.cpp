/*
 * Creates the application object first, then runs frmScoreEntry and returns its result.
 */
#include "frmScoreEntry.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjScoreEntry"));
    return program.run<frmScoreEntry>();
}

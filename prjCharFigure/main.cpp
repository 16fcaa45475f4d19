/*
 * Creates the application, then runs the form; the result of run becomes the exit code.
 */
#include "frmCharFigure.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjCharFigure"));
    return program.run<frmCharFigure>();
}

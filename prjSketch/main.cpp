/*
 * Creates the application object first, then runs frmSketch and returns its result.
 */
#include "frmSketch.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjSketch"));
    return program.run<frmSketch>();
}

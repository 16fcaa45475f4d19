/*
 * Creates the application, then runs the form; the result of run becomes the exit code.
 */
#include "frmCountryFacts.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjCountryFacts"));
    return program.run<frmCountryFacts>();
}

/*
 * Starts the program with frmLoginQuiz_1 and returns its exit code.
 */
#include "frmLoginQuiz_1.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjLoginQuiz"));
    return program.run<frmLoginQuiz_1>();
}

/*
 * Runs Form1 as the start form and returns the program's exit code.
 */
#include "Form1.h"

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("prjMeanQuiz"));
    return program.run<Form1>();
}

#include "Quiz.h"

#include "core/RuntimeError.h"
#include "text/Conversions.h"
#include "text/Random.h"

short quizNumber(float r)
{
    // The product is taken in single precision, as the generator's value is.
    return forms::toInt16(forms::Int(r * 900.0f) + 100);
}

bool isRightAnswer(const QString &answer, int sum)
{
    try {
        return forms::toDouble(answer) == sum;
    } catch (const forms::RuntimeError &) {
        // Type mismatch: the user typed no number, which is no right answer.
        return false;
    }
}

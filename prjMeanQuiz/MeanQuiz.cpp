#include "MeanQuiz.h"

#include "text/Format.h"
#include "text/Random.h"

float quizNumber(float r) { return float(forms::Int(r * 90.0f) + 10); }

QString averageText(double first, double second, double third)
{
    const double average = ((first + second) + third) / 3;
    return QStringLiteral("平均值为：") + forms::format(average, QStringLiteral("####.#"));
}

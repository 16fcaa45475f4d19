#include "MeanQuiz.h"

#include "core/RuntimeError.h"
#include "text/Format.h"
#include "text/Random.h"

#include <cmath>

float quizNumber(float r) { return float(forms::Int(r * 90.0f) + 10); }

QString averageText(double first, double second, double third)
{
    const double average = ((first + second) + third) / 3;
    // Beyond the range of a double (1E308 three times overflows the sum): the runtime's word for
    // it, never the C library's "inf".
    if (!std::isfinite(average))
        return QStringLiteral("平均值为：") + forms::Error::overflow().message();
    return QStringLiteral("平均值为：") + forms::format(average, QStringLiteral("####.#"));
}

#pragma once

#include <QString>

// One number of the quiz, from the random generator's next value r (0 <= r < 1):
// Int(r * 90) + 10, a whole number from 10 to 99.
float quizNumber(float r);

// The text that Form2 shows for the three numbers: "平均值为：" and their average through the
// format picture "####.#"; an average beyond the range of a double shows "平均值为：溢出".
QString averageText(double first, double second, double third);

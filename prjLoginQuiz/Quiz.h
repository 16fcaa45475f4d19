#pragma once

#include <QString>

// One number of a sum, from the random generator's next value r (0 <= r < 1): Int(r * 900) + 100,
// a whole number from 100 to 999.
short quizNumber(float r);

// Whether the answer is the sum. Numbers are compared, not texts: blanks around the answer, leading
// zeros and a zero fraction do not matter. An answer that is no number (empty text included) is
// a wrong answer.
bool isRightAnswer(const QString &answer, int sum);

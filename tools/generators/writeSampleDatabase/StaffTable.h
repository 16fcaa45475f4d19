#pragma once

#include "JetWriter.h"

// The staff table of the income query's sample database: the incomes sit on every edge of the
// query's bands, and one employee has no income recorded.
jet::Table staffTable();

// A staff table of the same columns with `rows` generated rows, for benchmarks.
jet::Table generatedStaffTable(int rows);

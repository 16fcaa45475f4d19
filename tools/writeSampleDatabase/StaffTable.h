#pragma once

#include "JetWriter.h"

// The staff table of the income query's sample database: the incomes sit on every edge of the
// query's bands, and one employee has no income recorded.
jet::Table staffTable();

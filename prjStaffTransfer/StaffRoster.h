#pragma once

#include <QString>
#include <array>

// The fixed tables of the staff transfer form, and the roster search.

inline constexpr int kDeptCount = 11;
inline constexpr int kStaffCount = 16;

struct StaffEntry {
    const char16_t *name;
    const char16_t *dept;
};

extern const std::array<const char16_t *, kDeptCount> kDepartments;
extern const std::array<StaffEntry, kStaffCount> kRoster;

// The index of the first name equal to the text, compared exactly; kStaffCount when there is none.
int findStaff(const std::array<QString, kStaffCount> &names, const QString &text);

// The warning for a name that is not in the roster, quoting the input as typed.
QString notInRosterPrompt(const QString &text);

/*
 * Holds the department and staff tables as UTF-16 literals, and finds a name by a linear scan
 * whose end value doubles as the not-found result.
 */
#include "StaffRoster.h"

const std::array<const char16_t *, kDeptCount> kDepartments = {
    u"外单位", u"计算机系", u"数学系", u"外语系",     u"管理系", u"历史系",
    u"生物系", u"土木建筑系", u"物理系", u"化学系", u"中文系",
};

const std::array<StaffEntry, kStaffCount> kRoster = {{
    {u"方晓岚", u"计算机系"},
    {u"何静怡", u"土木建筑系"},
    {u"严峻", u"外语系"},
    {u"汪悦悦", u"生物系"},
    {u"王五", u"数学系"},
    {u"邵志远", u"物理系"},
    {u"卢敏", u"外语系"},
    {u"谭云海", u"历史系"},
    {u"韦子健", u"计算机系"},
    {u"龙飞", u"化学系"},
    {u"熊安", u"中文系"},
    {u"贺鸣", u"管理系"},
    {u"钟立新", u"计算机系"},
    {u"邹平", u"土木建筑系"},
    {u"石川", u"外语系"},
    {u"夏勇", u"生物系"},
}};

int findStaff(const std::array<QString, kStaffCount> &names, const QString &text)
{
    int i = 0;
    // The bound is tested before the element is read, so a miss stops at i = 16 without touching
    // names[16].
    while (i < kStaffCount && names[std::size_t(i)] != text)
        ++i;
    return i;
}

QString notInRosterPrompt(const QString &text)
{
    return QStringLiteral("没有名为") + QLatin1Char('\'') + text + QLatin1Char('\'') + QStringLiteral("的职工！");
}

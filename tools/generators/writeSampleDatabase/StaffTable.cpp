/*
 * Supplies the rows of a sample staff table in two sizes: a short fixed list, and a generated one
 * of any length with the same columns. The generated rows depend only on their position, so the
 * same count gives the same table each time.
 */
#include "StaffTable.h"

jet::Table staffTable()
{
    using jet::Type;
    // The rows below give their values by position, so they must follow this order of columns.
    jet::Table table{QStringLiteral("职工基本信息"),
                     {{QStringLiteral("职工编号"), Type::Long},
                      {QStringLiteral("姓名"), Type::Text, 20},
                      {QStringLiteral("性别"), Type::Text, 2},
                      {QStringLiteral("部门"), Type::Text, 20},
                      {QStringLiteral("职称"), Type::Text, 20},
                      {QStringLiteral("月收入"), Type::Currency}},
                     {}};
    struct Staff {
        long long number;
        const char *name, *sex, *department, *title;
        double income;   // negative: not recorded
    };
    // Incomes sit on and just beside round amounts, such as 1999, 1999.5 and 2000, so a comparison
    // that is off at an edge gives a different result.
    static const Staff staff[] = {
        {1001, "张伟", "男", "办公室", "科员", 999},
        {1002, "王芳", "女", "财务处", "会计师", 1000},
        {1003, "李娜", "女", "人事处", "科员", 1500},
        {1004, "刘洋", "男", "教务处", "讲师", 1999},
        {1005, "陈静", "女", "教务处", "讲师", 1999.5},
        {1006, "杨帆", "男", "计算机系", "副教授", 2000},
        {1007, "赵磊", "男", "计算机系", "讲师", 2999},
        {1008, "黄敏", "女", "数学系", "副教授", 3000},
        {1009, "周杰", "男", "数学系", "教授", 3500},
        {1010, "吴霞", "女", "物理系", "教授", 3999},
        {1011, "徐强", "男", "物理系", "教授", 4000},
        {1012, "孙丽", "女", "图书馆", "馆员", 5200},
        {1013, "马超", "男", "后勤处", "技工", -1},
    };
    for (const Staff &s : staff) {
        // Stays unset for a negative income, as in the last row, so that -1 does not reach the
        // table as an amount.
        jet::Value income;
        if (s.income >= 0)
            income = s.income;
        table.rows.push_back({s.number, QString::fromUtf8(s.name), QString::fromUtf8(s.sex), QString::fromUtf8(s.department),
                              QString::fromUtf8(s.title), income});
    }
    return table;
}

jet::Table generatedStaffTable(int rows)
{
    static const char *const surnames[] = {"张", "王", "李", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙"};
    static const char *const given[] = {"伟", "芳", "娜", "洋", "静", "帆", "磊", "敏", "杰", "霞", "强", "丽", "军", "燕"};
    static const char *const departments[] = {"办公室", "财务处", "人事处", "教务处", "计算机系", "数学系", "物理系", "图书馆"};
    static const char *const titles[] = {"科员", "会计师", "讲师", "副教授", "教授", "馆员"};
    // Only the name and the columns are kept from the fixed table.
    jet::Table table = staffTable();
    table.rows.clear();
    for (int i = 0; i < rows; ++i) {
        // Incomes spread over 500 to 5499 in steps that meet every band edge.
        const double income = 500 + (i * 37) % 5000;
        // Each remainder must match the length of its list. Row 13 takes surname 1, given name 1,
        // department 1 and title 4, counted from 0. Names repeat after 12 * 14 = 168 rows; the
        // number stays unique.
        table.rows.push_back({static_cast<long long>(100000 + i),
                              QString::fromUtf8(surnames[i % 12]) + QString::fromUtf8(given[(i / 12) % 14]),
                              QString::fromUtf8(i % 2 ? "女" : "男"), QString::fromUtf8(departments[(i / 7) % 8]),
                              QString::fromUtf8(titles[(i / 3) % 6]), income});
    }
    return table;
}

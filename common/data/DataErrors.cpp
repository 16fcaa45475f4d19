/*
 * Builds the errors that the data providers raise, pairing a fixed number with a Chinese message
 * that names the database, provider or module concerned. The functions only return the error; the
 * caller throws it, as the Jet provider does with damaged(). Most messages open with the shared
 * prefix from database() and append the cause. Several failures share a number, so a handler that
 * tests only the number cannot tell them apart.
 */
#include "data/DataErrors.h"

namespace forms::DataError {

namespace {

// Ends in a colon, so a caller must append the cause. Callers fill their own placeholders before
// joining, so a "%1" inside a path is never taken for one.
QString database(const QString &source)
{
    return QStringLiteral("无法打开数据库“%1”：").arg(source);
}

} // namespace

RuntimeError providerNotFound(const QString &provider)
{
    return RuntimeError(3706, QStringLiteral("找不到提供程序“%1”，它可能未正确安装。").arg(provider));
}

RuntimeError providerModuleMissing(const QString &provider, const QString &module, const QString &reason)
{
    // One arg call with all three texts fills the places in a single pass; chained calls would
    // also replace a "%2" that occurs inside a name.
    return RuntimeError(3706, QStringLiteral("找不到提供程序“%1”的模块“%2”（%3），它可能未正确安装。").arg(provider, module, reason));
}

RuntimeError noDataSource()
{
    return RuntimeError(3706, QStringLiteral("连接字符串没有指明要打开的数据库。"));
}

RuntimeError fileNotFound(const QString &source)
{
    return RuntimeError(3024, database(source) + QStringLiteral("找不到文件。"));
}

RuntimeError fileLocked(const QString &source)
{
    return RuntimeError(3045, database(source) + QStringLiteral("文件已被其他程序独占使用。"));
}

RuntimeError cannotRead(const QString &source, const QString &reason)
{
    return RuntimeError(3051, database(source) + QStringLiteral("无法读取文件（%1）。").arg(reason));
}

RuntimeError notADatabase(const QString &source)
{
    return RuntimeError(3343, database(source) + QStringLiteral("不可识别的数据库格式。"));
}

RuntimeError damaged(const QString &source)
{
    return RuntimeError(3049, database(source) + QStringLiteral("文件已损坏或不完整。"));
}

RuntimeError tableNotFound(const QString &source, const QString &table)
{
    return RuntimeError(3078, database(source) + QStringLiteral("找不到表“%1”。").arg(table));
}

RuntimeError columnNotFound(const QString &source, const QString &column)
{
    return RuntimeError(3061, database(source) + QStringLiteral("找不到列“%1”。").arg(column));
}

RuntimeError commandFailed(const QString &source, const QString &reason)
{
    return RuntimeError(3075, QStringLiteral("无法在数据库“%1”上执行命令：%2").arg(source, reason));
}

RuntimeError commandTimedOut(const QString &source, int seconds)
{
    // Goes through commandFailed, so a time-out carries 3075 like any other failed command and
    // differs only in its reason.
    return commandFailed(source, QStringLiteral("命令超过了 %1 秒的时间限制。").arg(seconds));
}

RuntimeError valueTooLarge(const QString &source, int limitBytes)
{
    // Integer division drops the fraction: 16777216 bytes reads as 16 MB, 1572864 as 1 MB, and a
    // limit under 1048576 as 0 MB.
    return commandFailed(source, QStringLiteral("结果中的值或行超过了 %1 MB，无法显示。").arg(limitBytes / (1024 * 1024)));
}

RuntimeError outOfMemory(const QString &source)
{
    return RuntimeError(7, QStringLiteral("无法读取数据库“%1”的记录：内存不足。").arg(source));
}

RuntimeError serverUnavailable(const QString &source, const QString &reason)
{
    return RuntimeError(3151, database(source) + QStringLiteral("无法连接服务器（%1）。").arg(reason));
}

RuntimeError timedOut(const QString &source)
{
    return RuntimeError(3146, database(source) + QStringLiteral("读取超时，文件可能已损坏。"));
}

} // namespace forms::DataError

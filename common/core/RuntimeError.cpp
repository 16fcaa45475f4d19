/*
 * Builds the runtime's numbered errors and runs code under the two traps that catch them. Each
 * catalogue function returns a new RuntimeError and leaves the throwing to its caller. Both traps
 * catch that type alone, so an exception of another type passes through them to the code that
 * called the trap.
 */
#include "core/RuntimeError.h"

namespace forms {

// The text for what() is built from mMessage, because the parameter has been moved from by then;
// this relies on mMessage being declared before mWhat. It is kept as a member because what() hands
// out a pointer into it. Overflow, for example, gives "6: 溢出".
RuntimeError::RuntimeError(int number, QString message)
    : mNumber(number), mMessage(std::move(message)),
      mWhat(QStringLiteral("%1: %2").arg(number).arg(mMessage).toUtf8())
{
}

namespace Error {
namespace {
QString withDetail(const QString &message, const QString &detail)
{
    return detail.isEmpty() ? message : message + QStringLiteral(": ") + detail;
}
} // namespace

RuntimeError invalidProcedureCall() { return {5, QStringLiteral("无效的过程调用或参数")}; }
RuntimeError cannotFocus() { return {5, QStringLiteral("无效的过程调用或参数")}; }
RuntimeError overflow() { return {6, QStringLiteral("溢出")}; }
RuntimeError outOfMemory() { return {7, QStringLiteral("内存不足")}; }
RuntimeError subscriptOutOfRange() { return {9, QStringLiteral("下标越界")}; }
RuntimeError typeMismatch() { return {13, QStringLiteral("类型不匹配")}; }
RuntimeError internalError(const QString &what) { return {51, withDetail(QStringLiteral("内部错误"), what)}; }
RuntimeError badFileNumber() { return {52, QStringLiteral("错误的文件名或号码")}; }
RuntimeError fileNotFound(const QString &path) { return {53, withDetail(QStringLiteral("文件未找到"), path)}; }
RuntimeError fileAlreadyOpen() { return {55, QStringLiteral("文件已打开")}; }
RuntimeError deviceIOError() { return {57, QStringLiteral("设备 I/O 错误")}; }
RuntimeError diskFull() { return {61, QStringLiteral("磁盘已满")}; }
RuntimeError pathFileAccessError(const QString &detail) { return {75, withDetail(QStringLiteral("路径/文件访问错误"), detail)}; }
RuntimeError pathNotFound(const QString &detail) { return {76, withDetail(QStringLiteral("路径未找到"), detail)}; }
RuntimeError invalidPropertyValue() { return {380, QStringLiteral("无效属性值")}; }
RuntimeError invalidPicture(const QString &path, const QString &reason)
{
    const QString message = withDetail(QStringLiteral("无效图片"), path);
    // The reason goes into its own short pattern before it is joined on, so a percent sign in the
    // path is never taken for a placeholder.
    return {481, reason.isEmpty() ? message : message + QStringLiteral("（%1）").arg(reason)};
}
RuntimeError cancelled() { return {32755, QStringLiteral("选定了“取消”")}; }
} // namespace Error

void resumeNext(std::initializer_list<std::function<void()>> statements)
{
    for (const auto &statement : statements) {
        try {
            statement();
        } catch (const RuntimeError &) {
            // skipped, as the trap asks
        }
    }
}

void onErrorGoTo(const std::function<void()> &body, const std::function<void(const RuntimeError &)> &errorBlock)
{
    try {
        body();
    } catch (const RuntimeError &error) {
        // Runs outside the try block, so an error raised by the error block itself goes on to the
        // caller.
        errorBlock(error);
    }
}

} // namespace forms

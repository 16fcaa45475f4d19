#include "core/RuntimeError.h"

namespace forms {

RuntimeError::RuntimeError(int number, QString message)
    : mNumber(number), mMessage(std::move(message)),
      mWhat(QStringLiteral("%1: %2").arg(number).arg(mMessage).toUtf8())
{
}

namespace Error {
RuntimeError invalidProcedureCall() { return {5, QStringLiteral("无效的过程调用或参数")}; }
RuntimeError overflow() { return {6, QStringLiteral("溢出")}; }
RuntimeError subscriptOutOfRange() { return {9, QStringLiteral("下标越界")}; }
RuntimeError typeMismatch() { return {13, QStringLiteral("类型不匹配")}; }
RuntimeError fileNotFound(const QString &path) { return {53, QStringLiteral("文件未找到: %1").arg(path)}; }
RuntimeError pathNotFound(const QString &path) { return {76, QStringLiteral("路径未找到: %1").arg(path)}; }
RuntimeError invalidPicture(const QString &path) { return {481, QStringLiteral("无效图片: %1").arg(path)}; }
RuntimeError cannotFocus() { return {5, QStringLiteral("无效的过程调用或参数")}; }
RuntimeError invalidPropertyValue() { return {380, QStringLiteral("无效属性值")}; }
RuntimeError badFileNumber() { return {52, QStringLiteral("错误的文件名或号码")}; }
RuntimeError fileAlreadyOpen() { return {55, QStringLiteral("文件已打开")}; }
RuntimeError deviceIOError() { return {57, QStringLiteral("设备 I/O 错误")}; }
RuntimeError diskFull() { return {61, QStringLiteral("磁盘已满")}; }
RuntimeError pathFileAccessError(const QString &path) { return {75, QStringLiteral("路径/文件访问错误: %1").arg(path)}; }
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
        errorBlock(error);
    }
}

} // namespace forms

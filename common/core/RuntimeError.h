#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>
#include <iterator>

namespace forms {

// A failure of a runtime operation: a number and a message, as the user sees them in a message box.
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString message);

    int number() const { return mNumber; }
    const QString &message() const { return mMessage; }
    const char *what() const noexcept override { return mWhat.constData(); }

private:
    int mNumber;
    QString mMessage;
    QByteArray mWhat;
};

// The catalogue of the runtime's numbered errors: each number with its standard message, in this
// one place. Where an error says more (what was not found, why a file was refused), the detail
// follows the standard message.
namespace Error {
RuntimeError invalidProcedureCall();                // 5
RuntimeError cannotFocus();                         // 5, focus given to a disabled or hidden control
RuntimeError overflow();                            // 6
RuntimeError outOfMemory();                         // 7
RuntimeError subscriptOutOfRange();                 // 9
RuntimeError typeMismatch();                        // 13
RuntimeError internalError(const QString &what);    // 51, a fault of the runtime itself
RuntimeError badFileNumber();                       // 52
RuntimeError fileNotFound(const QString &path);     // 53
RuntimeError fileAlreadyOpen();                     // 55
RuntimeError deviceIOError();                       // 57
RuntimeError diskFull();                            // 61
// 75: the path, or what is wrong with it; nothing where neither is known.
RuntimeError pathFileAccessError(const QString &detail = {});
// 76: the path, or what is wrong with it.
RuntimeError pathNotFound(const QString &detail);
RuntimeError invalidPropertyValue();                // 380
// 481: the picture's path and, where it is known, why it was refused.
RuntimeError invalidPicture(const QString &path, const QString &reason = {});
RuntimeError cancelled();                           // 32755, Cancel chosen in a dialog whose CancelError is set
} // namespace Error

// An element of a fixed array; an index outside it raises "subscript out of range" (9).
template <class Array>
auto &at(Array &array, long long index)
{
    if (index < 0 || index >= static_cast<long long>(std::size(array)))
        throw Error::subscriptOutOfRange();
    return array[static_cast<std::size_t>(index)];
}

// The upper bound of a resizable list, index from 0. A list with no storage has none: "subscript
// out of range" (9).
template <class List>
long long upperBound(const List &list)
{
    if (std::size(list) == 0)
        throw Error::subscriptOutOfRange();
    return static_cast<long long>(std::size(list)) - 1;
}

// The resume-next trap: each statement runs in turn, and one that raises a runtime error is skipped.
void resumeNext(std::initializer_list<std::function<void()>> statements);

// The error-block trap: on a runtime error in the body, control passes to the error block, after
// which the handler returns.
void onErrorGoTo(const std::function<void()> &body, const std::function<void(const RuntimeError &)> &errorBlock);

} // namespace forms

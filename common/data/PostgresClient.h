#pragma once

// The seam between the PostgreSQL provider and the module that holds the server's client library.
// The module is opened only when a connection string names PostgreSQL, so no program pays for the
// client library (and the dozens of libraries beneath it) otherwise. Both sides are built together:
// the seam is plain C++ with no type of the runtime's, and the module never unloads.
#include <memory>
#include <string>

namespace forms::postgres {

// What went wrong, in the words of the server or of its client library.
struct Failure {
    enum class Kind { None, Connection, Server, TimedOut };
    Kind kind = Kind::None;
    std::string state;    // the server's error code (SQLSTATE), for a server error
    std::string message;
};

// The rows of one result, as the server writes them in text.
class Rows {
public:
    virtual ~Rows() = default;
    virtual int count() const = 0;
    virtual int fieldCount() const = 0;
    virtual const char *fieldName(int field) const = 0;
    virtual unsigned fieldType(int field) const = 0;   // the server's type number (pg_type.oid)
    virtual bool isNull(int row, int field) const = 0;
    virtual const char *value(int row, int field) const = 0;
    virtual int length(int row, int field) const = 0;
};

// A session on a server.
class Session {
public:
    virtual ~Session() = default;

    // Runs one statement through the extended protocol (which takes exactly one), waiting at most
    // `seconds` for its answer; the rows it gives land in `rows`. On failure, or once the time has
    // passed, it is false with `failure` told why; after a time-out the server is asked to cancel
    // and the session takes no further statement.
    virtual bool run(const char *statement, int seconds, std::unique_ptr<Rows> *rows, Failure *failure) = 0;

    // Whether the session's role is a superuser, which a read-only transaction does not hold.
    virtual bool isSuperuser() const = 0;
};

// The module's one entry point: a session on the server that the client library's keywords and
// values name (null-terminated lists), or null with `failure` told why.
using Connect = Session *(*)(const char *const *keys, const char *const *values, Failure *failure);
inline constexpr char connectSymbol[] = "formsPostgresConnect";

} // namespace forms::postgres

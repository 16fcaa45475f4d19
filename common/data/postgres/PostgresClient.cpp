// The module holding PostgreSQL's client library: sessions that send each statement
// asynchronously and wait on the socket no longer than the statement's time limit.
#include "data/PostgresClient.h"

#include <cerrno>
#include <chrono>
#include <libpq-fe.h>
#include <new>
#include <poll.h>
#include <thread>

namespace forms::postgres {

namespace {

using Clock = std::chrono::steady_clock;

class ResultRows : public Rows {
public:
    explicit ResultRows(PGresult *result) : mResult(result) {}
    ~ResultRows() override { PQclear(mResult); }

    int count() const override { return PQntuples(mResult); }
    int fieldCount() const override { return PQnfields(mResult); }
    const char *fieldName(int field) const override { return PQfname(mResult, field); }
    unsigned fieldType(int field) const override { return PQftype(mResult, field); }
    bool isNull(int row, int field) const override { return PQgetisnull(mResult, row, field); }
    const char *value(int row, int field) const override { return PQgetvalue(mResult, row, field); }
    int length(int row, int field) const override { return PQgetlength(mResult, row, field); }

private:
    PGresult *mResult;
};

std::string trimmed(const char *text)
{
    std::string out = text ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class ServerSession : public Session {
public:
    explicit ServerSession(PGconn *connection) : mConnection(connection) {}
    ~ServerSession() override { PQfinish(mConnection); }

    bool run(const char *statement, int seconds, std::unique_ptr<Rows> *rows, Failure *failure) override
    {
        if (mBroken)
            return fail(failure, Failure::Kind::Connection, "the session ended after an earlier failure");
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 30);
        if (!PQsendQueryParams(mConnection, statement, 0, nullptr, nullptr, nullptr, nullptr, 0))
            return lost(failure);
        for (;;) {
            const int flushed = PQflush(mConnection);
            if (flushed == 0)
                break;
            if (flushed < 0)
                return lost(failure);
            if (!wait(POLLIN | POLLOUT, deadline))
                return timedOut(failure);
            if (!PQconsumeInput(mConnection))
                return lost(failure);
        }
        PGresult *answer = nullptr;  // the first error, else the last result
        for (;;) {
            while (PQisBusy(mConnection)) {
                if (!wait(POLLIN, deadline)) {
                    PQclear(answer);
                    return timedOut(failure);
                }
                if (!PQconsumeInput(mConnection)) {
                    PQclear(answer);
                    return lost(failure);
                }
            }
            PGresult *result = PQgetResult(mConnection);
            if (!result)
                break;
            if (answer && isError(answer)) {
                PQclear(result);
                continue;
            }
            PQclear(answer);
            answer = result;
        }
        if (!answer)
            return lost(failure);
        if (isError(answer)) {
            failure->kind = Failure::Kind::Server;
            failure->state = trimmed(PQresultErrorField(answer, PG_DIAG_SQLSTATE));
            failure->message = trimmed(PQresultErrorField(answer, PG_DIAG_MESSAGE_PRIMARY));
            if (failure->message.empty())
                failure->message = trimmed(PQresultErrorMessage(answer));
            PQclear(answer);
            return false;
        }
        rows->reset(new ResultRows(answer));
        return true;
    }

    bool isSuperuser() const override
    {
        const char *superuser = PQparameterStatus(mConnection, "is_superuser");
        return superuser && std::string(superuser) == "on";
    }

private:
    static bool isError(const PGresult *result)
    {
        const ExecStatusType status = PQresultStatus(result);
        return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
    }

    // Whether the socket became ready before the deadline.
    bool wait(short events, Clock::time_point deadline)
    {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd socket{PQsocket(mConnection), events, 0};
            const int ready = poll(&socket, 1, int(std::min<long long>(left, 60000)));
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return true;  // the next read reports what is wrong with the socket
        }
    }

    bool fail(Failure *failure, Failure::Kind kind, const std::string &message)
    {
        failure->kind = kind;
        failure->message = message;
        return false;
    }

    bool lost(Failure *failure)
    {
        mBroken = true;
        return fail(failure, Failure::Kind::Connection, trimmed(PQerrorMessage(mConnection)));
    }

    // The server is asked to cancel the statement. Reaching it takes a connection of its own, which
    // an unreachable host could hold for minutes: the request goes on its own thread, and the
    // caller, told of the time-out at once, never waits for it.
    bool timedOut(Failure *failure)
    {
        mBroken = true;
        if (PGcancel *cancel = PQgetCancel(mConnection)) {
            try {
                std::thread([cancel] {
                    char error[256];
                    PQcancel(cancel, error, sizeof error);
                    PQfreeCancel(cancel);
                }).detach();
            } catch (const std::exception &) {
                PQfreeCancel(cancel);  // no thread to spare: the server's own time limit ends it
            }
        }
        return fail(failure, Failure::Kind::TimedOut, "the time limit passed");
    }

    PGconn *mConnection;
    bool mBroken = false;
};

} // namespace

} // namespace forms::postgres

extern "C" __attribute__((visibility("default"))) forms::postgres::Session *
formsPostgresConnect(const char *const *keys, const char *const *values, forms::postgres::Failure *failure)
{
    using namespace forms::postgres;
    PGconn *connection = PQconnectdbParams(keys, values, 0);
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        failure->kind = Failure::Kind::Connection;
        failure->message = connection ? trimmed(PQerrorMessage(connection)) : std::string("out of memory");
        PQfinish(connection);
        return nullptr;
    }
    // The server's notices are no concern of the user's.
    PQsetNoticeProcessor(connection, [](void *, const char *) {}, nullptr);
    // Sending never blocks: a server that stops reading cannot hold the caller past the limit.
    PQsetnonblocking(connection, 1);
    ServerSession *session = new (std::nothrow) ServerSession(connection);
    if (!session) {
        PQfinish(connection);
        failure->kind = Failure::Kind::Connection;
        failure->message = "out of memory";
    }
    return session;
}

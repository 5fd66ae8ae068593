#pragma once

#include <QVariant>

#include <functional>

class QObject;

namespace fb {
class Connection;
}

// What a running program works with: the database connection and the
// logged-in user, with the two ways back when either goes wrong (reopening a
// lost connection, logging in again after a refusal). The program makes one in
// main() (app/ProgramContext adds the configuration and owns the connection);
// a test makes its own, on its own database.
//
// A window's widgets find the context they belong to through the widget tree
// (of()): the one attached to the widget or to a parent of it, else the
// application's. Two windows attached to two contexts never mix connections.
class AppContext {
public:
    AppContext() = default;
    explicit AppContext(fb::Connection* connection) : m_connection(connection) {}
    virtual ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The connection; none while it is closed. The caller keeps it alive.
    void setConnection(fb::Connection* connection) { m_connection = connection; }
    bool hasConnection() const { return m_connection != nullptr; }
    // Throws std::logic_error when there is none.
    fb::Connection& connection() const;

    // The logged-in user's record number; null when nobody is (tools and tests
    // that never log in: nothing is checked then).
    void setUser(const QVariant& jedin) { m_user = jedin; }
    const QVariant& user() const { return m_user; }

    // A lost connection (the server restarted, the network dropped): the
    // runner marks it, and the next unit of work on this connection reopens it
    // first through `reopen` (the same settings, the same user). Throws
    // fb::Error while the server still cannot be reached; the mark stays then.
    void markConnectionLost() { m_lost = true; }
    bool connectionLost() const { return m_lost; }
    void setReopen(std::function<void()> reopen) { m_reopen = std::move(reopen); }
    void reopenIfLost();

    // Offers the login again after the user's rights were taken away meanwhile.
    void setLoginAgain(std::function<void()> login) { m_loginAgain = std::move(login); }
    void offerLoginAgain() const;

    // Makes this the context of `window` and everything under it. The context
    // outlives the window.
    void attach(QObject* window);
    // The context `object` belongs to; the application's when none is attached
    // above it. Throws std::logic_error when there is none at all.
    static AppContext& of(const QObject* object);
    static AppContext* find(const QObject* object);

    // The context of the windows opened without one of their own (every
    // top-level window of the program): the one main() made. A context that
    // is the application's stops being so when it is destroyed.
    static void setApplication(AppContext* context);
    static AppContext* application();

    // A program with one connection and no main window (a tool, a benchmark,
    // a test) works in this context: useConnection makes it the application's
    // on `connection`; nullptr ends that and forgets the session's user and
    // calls, so nothing carries over into the next one.
    static AppContext& standalone();
    static void useConnection(fb::Connection* connection);

private:
    fb::Connection* m_connection = nullptr;
    QVariant m_user;
    bool m_lost = false;
    std::function<void()> m_reopen;
    std::function<void()> m_loginAgain;
};

#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace fb {

class Transaction;

// What the server says about the open database (isc_info_db_id and friends).
struct DatabaseInfo {
    QString fileName;  // the database file as the server sees it
    QString siteName;  // the host the server runs on
};

// One attachment to a database. The path is passed to the client library
// unchanged: a local path opens the embedded engine, "host:path" or
// "host/port:path" reaches a server. Not copyable; closing rolls back nothing on
// its own, so callers end their transactions first.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Parameter lines as the program writes them: "USER_NAME=...", "PASSWORD=...",
    // "lc_ctype=WIN1250" (also "user_name", "sql_role_name", "isc_dpb_" prefixes).
    // Always SQL dialect 3. Throws fb::Error.
    void open(const QString& databasePath, const QStringList& params);
    void close();
    bool isOpen() const;
    const QString& databasePath() const { return m_path; }
    const QStringList& params() const { return m_params; }

    DatabaseInfo info() const;
    // One entry per attachment (this one included), as the server reports user names.
    QStringList attachedUsers() const;
    // The server's CURRENT_CONNECTION of this attachment.
    std::int64_t currentConnection() const;

    // Creates a new database file (dialect 3). Throws fb::Error.
    static void createDatabase(const QString& databasePath, const QString& user,
                               const QString& password, int pageSize = 8192,
                               const QString& charset = QStringLiteral("WIN1250"));
    // Removes a database file through the engine (it must not be in use).
    static void dropDatabase(const QString& databasePath, const QString& user,
                             const QString& password);

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
    QString m_path;
    QStringList m_params;
};

// A termination signal (SIGTERM from the session or the system ending, SIGINT
// from a terminal) reaches the embedded engine's own handler, installed with
// the first attachment, which closes every attachment of the process for good
// and leaves the program running without its database. While a handler is set
// here, the signals go to the program alone: the handler is called on a thread
// of its own, so that the program can end the way it does when its window is
// closed. Clearing it (an empty handler) lets a signal end the process at
// once. Once this returns, a handler set before is no longer running nor called.
void SetTerminationHandler(std::function<void()> handler);

// For the command-line tools, called before their first attachment: SIGTERM
// and SIGINT keep doing what they did when the process started (by default
// end it at once), also once the engine is loaded. Under the engine's handler
// a tool ran on without its database, or finished its work after the signal
// and reported success. A handler set above takes precedence.
void KeepInheritedTerminationSignals();

// Closes every attachment of the process (what is not committed is rolled
// back) and stops the embedded engine for good: nothing can attach afterwards.
// For the end of a run that a termination signal ended: after one, the
// engine's ordinary detach of the last attachment can loop without end
// (Firebird 3.0.11), its shutdown does not.
void ShutdownEngine();

}  // namespace fb

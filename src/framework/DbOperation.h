#pragma once

#include <QStringList>

#include <functional>
#include <stdexcept>

class AppContext;

namespace fb {
class Error;
class Transaction;
}

// The one way a window runs a unit of work on the database.
//
// An error of the database is rolled back and handed to the error
// translation: what it reports gives Reported (the window stays usable,
// nothing was kept). A user whose rights were taken away meanwhile
// (SessionRefused) is told so and offered the login again, and a rule of the
// program the work refuses to break (RefusedWork) is shown: Reported. Anything
// else (an error the translation does not know, any other exception) is
// rolled back and handed to the unexpected-error handler (SlotGuard.h):
// Raised. Nothing leaves the runner, and nothing is shown twice.
enum class TransactionOutcome {
    Committed,  // the work finished (and, for a new transaction, was committed)
    Reported,   // rolled back; the user was told why
    Raised,     // rolled back; the unexpected-error handler has it
};

// A refusal that `work` raises on purpose (a rule of the program kept, not an
// error of the database): the runner rolls back, shows it and gives Reported.
class RefusedWork : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Tells the user why nothing was done.
    virtual void show() const = 0;
};

// A new transaction on the context's connection with these parameter lines
// (TransactionParams): started, `work`, committed (unless `work` rolled it
// back itself: a check found that nothing may be written).
TransactionOutcome RunInTransaction(AppContext& context, const QStringList& params,
                                    const std::function<void(fb::Transaction&)>& work);
// The usual case: read-committed, read-write or read-only.
TransactionOutcome RunInTransaction(AppContext& context, const std::function<void(fb::Transaction&)>& work,
                                    bool readOnly = false);

// How the runner undoes and reports what a piece of work met. The defaults
// are a window's unit of work; a control's own look-up (a combo's search, an
// edit's unique test) gives its own rollback and messages, and, when it runs
// inside a unit of work of its caller, lets an error it cannot name go on to
// that caller instead of reporting it itself.
struct WorkGuard {
    // Offers the login again after a refusal; nullptr: nobody to offer it.
    AppContext* context = nullptr;
    // The work runs on the context's connection: reopened when lost before
    // the work, marked when the work loses it. False for a connection the
    // work keeps on its own.
    bool onContextConnection = false;
    // Undoes what an error interrupted; must not throw.
    std::function<void()> rollback;
    // Tells the user about a database error it knows; false when it does
    // not. Empty: the error translation (TranslateDbError). A look-up whose
    // messages come before the error it raises again shows them and answers
    // false.
    std::function<bool(const fb::Error&)> report;
    // An error nobody reported is rethrown (the caller's own runner has it)
    // instead of going to the unexpected-error handler: Raised either way.
    bool passUnknownOn = false;
};

// The core every runner below stands on: `work` under `guard`. An error is
// either reported (Reported) or raised (Raised), never both.
TransactionOutcome RunGuardedWork(const WorkGuard& guard, const std::function<void()>& work);

// `work` on a transaction the caller keeps (a register's read transaction
// that stays open between refreshes): no start or commit here; on an error
// the transaction is rolled back when active. When the transaction runs on
// the context's connection and that was lost, it is reopened first.
TransactionOutcome RunInKeptTransaction(AppContext& context, fb::Transaction& transaction,
                                        const std::function<void()>& work);

// A new transaction with these parameter lines inside a unit of work of the
// caller (a grid writing its marked rows before the caller's refresh or
// delete reads them): committed after `work`; on an error rolled back, the
// lost connection marked, and the error goes on to the caller's runner, which
// reports it.
void RunNestedTransaction(AppContext& context, const QStringList& params,
                          const std::function<void(fb::Transaction&)>& work);

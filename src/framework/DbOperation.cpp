#include "framework/DbOperation.h"

#include "fb/Error.h"
#include "fb/Transaction.h"
#include "framework/AppContext.h"
#include "framework/ErrorTranslation.h"
#include "framework/Messages.h"
#include "framework/Session.h"
#include "framework/SlotGuard.h"
#include "framework/TransactionHelpers.h"

#include <stdexcept>

namespace {

// A rollback that fails (the connection is gone) must not hide the error that
// led to it.
void rollbackQuietly(fb::Transaction& transaction)
{
    try {
        RollbackIfActive(transaction);
    } catch (const fb::Error&) {
    }
}

}  // namespace

TransactionOutcome RunGuardedWork(const WorkGuard& guard, const std::function<void()>& work)
{
    const auto undo = [&guard] {
        if (guard.rollback)
            guard.rollback();
    };
    // What nobody reported: the caller's runner, or the unexpected-error handler.
    const auto raise = [&guard] {
        if (guard.passUnknownOn)
            throw;
        reportUnexpectedError(std::current_exception());
        return TransactionOutcome::Raised;
    };
    try {
        // The user repeats what a lost connection interrupted: it runs on the
        // connection opened again.
        if (guard.context && guard.onContextConnection)
            guard.context->reopenIfLost();
        work();
        return TransactionOutcome::Committed;
    } catch (const fb::Error& e) {
        undo();
        // The next unit of work reconnects.
        if (e.kind() == fb::ErrorKind::ConnectionLost && guard.context && guard.onContextConnection)
            guard.context->markConnectionLost();
        const bool reported = guard.report ? guard.report(e) : TranslateDbError(e) != 0;
        if (reported)
            return TransactionOutcome::Reported;
        return raise();
    } catch (const SessionRefused& e) {
        undo();
        RedMessageDlg(e.text(), msg::Warning, {msg::OK}, 0, msg::OK);
        if (guard.context)
            guard.context->offerLoginAgain();
        return TransactionOutcome::Reported;
    } catch (const RefusedWork& refusal) {
        undo();
        refusal.show();
        return TransactionOutcome::Reported;
    } catch (...) {
        undo();
        return raise();
    }
}

TransactionOutcome RunInKeptTransaction(AppContext& context, fb::Transaction& transaction,
                                        const std::function<void()>& work)
{
    const bool onContextConnection = context.hasConnection() && &transaction.connection() == &context.connection();
    WorkGuard guard;
    guard.context = &context;
    guard.onContextConnection = onContextConnection;
    guard.rollback = [&transaction] { rollbackQuietly(transaction); };
    return RunGuardedWork(guard, work);
}

TransactionOutcome RunInTransaction(AppContext& context, const QStringList& params,
                                    const std::function<void(fb::Transaction&)>& work)
{
    if (!context.hasConnection()) {
        reportUnexpectedError(std::make_exception_ptr(std::logic_error("No database connection to work on")));
        return TransactionOutcome::Raised;
    }
    fb::Transaction transaction(context.connection(), params);
    return RunInKeptTransaction(context, transaction, [&] {
        transaction.start();
        work(transaction);
        // `work` may have rolled back itself (a check found nothing to do).
        if (transaction.isActive())
            transaction.commit();
    });
}

TransactionOutcome RunInTransaction(AppContext& context, const std::function<void(fb::Transaction&)>& work,
                                    bool readOnly)
{
    return RunInTransaction(context, TransactionParams(readOnly, true), work);
}

void RunNestedTransaction(AppContext& context, const QStringList& params,
                          const std::function<void(fb::Transaction&)>& work)
{
    // Every error goes on to the caller's runner, which reports it: a refusal
    // shown here would let the caller go on without what this wrote.
    fb::Transaction transaction(context.connection(), params);
    try {
        transaction.start();
        work(transaction);
        transaction.commit();
    } catch (const fb::Error& e) {
        rollbackQuietly(transaction);
        if (e.kind() == fb::ErrorKind::ConnectionLost)
            context.markConnectionLost();
        throw;
    } catch (...) {
        rollbackQuietly(transaction);
        throw;
    }
}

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

TransactionOutcome RunInKeptTransaction(AppContext& context, fb::Transaction& transaction,
                                        const std::function<void()>& work)
{
    const bool onContextConnection = context.hasConnection() && &transaction.connection() == &context.connection();
    try {
        // The user repeats what a lost connection interrupted: it runs on the
        // connection opened again.
        if (onContextConnection)
            context.reopenIfLost();
        work();
        return TransactionOutcome::Committed;
    } catch (const fb::Error& e) {
        rollbackQuietly(transaction);
        // The next unit of work reconnects.
        if (e.kind() == fb::ErrorKind::ConnectionLost && onContextConnection)
            context.markConnectionLost();
        if (TranslateDbError(e) != 0)
            return TransactionOutcome::Reported;
        reportUnexpectedError(std::current_exception());
        return TransactionOutcome::Raised;
    } catch (const SessionRefused& e) {
        rollbackQuietly(transaction);
        RedMessageDlg(e.text(), msg::Warning, {msg::OK}, 0, msg::OK);
        context.offerLoginAgain();
        return TransactionOutcome::Reported;
    } catch (const RefusedWork& refusal) {
        rollbackQuietly(transaction);
        refusal.show();
        return TransactionOutcome::Reported;
    } catch (...) {
        rollbackQuietly(transaction);
        reportUnexpectedError(std::current_exception());
        return TransactionOutcome::Raised;
    }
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

#include "support/DialogTranscript.h"
#include "TestDatabase.h"

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "framework/AppContext.h"
#include "framework/DbOperation.h"
#include "framework/ErrorTranslation.h"
#include "framework/Messages.h"
#include "framework/Session.h"
#include "framework/SlotGuard.h"
#include "framework/TransactionHelpers.h"

#include <QPushButton>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class DbOperation : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec({"insert into merne_jednotky (jedin, skratka) values (1, 'ns')"});
        setUnexpectedErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                raised.push_back(e.what());
            }
        });
    }
    void TearDown() override { setUnexpectedErrorHandler({}); }

    int units()
    {
        int n = -1;
        RunInTransaction(context, [&](fb::Transaction& tr) {
            fb::Query q(tr);
            q.setSql("select count(*) from merne_jednotky");
            n = q.executeScalar().toInt();
        }, true);
        return n;
    }

    static void insert(fb::Transaction& tr, int jedin, const QString& skratka)
    {
        fb::Query q(tr);
        q.setSql("insert into merne_jednotky (jedin, skratka) values (:JEDIN, :SKRATKA)");
        q.setParams({{"JEDIN", jedin}, {"SKRATKA", skratka}});
        q.execute();
    }

    TestDatabase db{TestDatabase::Migrated};
    AppContext context{&db.connection()};
    std::vector<std::string> raised;  // what reached the unexpected-error handler
};

}  // namespace

// Every way a unit of work ends: committed, reported to the user (shown once,
// never raised), or raised (handed to the unexpected-error handler, never
// shown by the translation). Whatever does not commit leaves nothing behind.
TEST_F(DbOperation, TheRunnerCommitsReportsOrRaises)
{
    struct Case {
        const char* what;
        std::function<void(fb::Transaction&)> work;
        TransactionOutcome outcome;
        QString dialogStart;  // the one dialog shown; empty: none
        const char* raised;   // what the handler got; null: nothing
    };
    // a row held by another workstation
    fb::Connection other;
    other.open(db.path(), TestDatabase::params());
    fb::Transaction holder(other, TransactionParams(false, true));
    holder.start();
    fb::Query hold(holder);
    hold.setSql("update merne_jednotky set skratka = 'x' where jedin = 1");
    hold.execute();

    const Case cases[] = {
        {"work that finishes", [](fb::Transaction& tr) { insert(tr, 2, "strana"); }, TransactionOutcome::Committed,
         {}, nullptr},
        {"a lock conflict",
         [](fb::Transaction& tr) {
             insert(tr, 3, "strana");
             fb::Query q(tr);
             q.setSql("update merne_jednotky set skratka = 'y' where jedin = 1");
             q.execute();
         },
         TransactionOutcome::Reported, "Hlásenie #335544345", nullptr},
        // the client layer's own refusal: its Slovak text once, nothing raised
        {"a letter WIN1250 lacks", [](fb::Transaction& tr) { insert(tr, 4, "漢"); }, TransactionOutcome::Reported,
         QStringLiteral("znak „漢“"), nullptr},
        {"a statement the server cannot read",
         [](fb::Transaction& tr) {
             insert(tr, 5, "riadok");
             fb::Query q(tr);
             q.setSql("selec 1 from rdb$database");
             q.execute();
         },
         TransactionOutcome::Reported, "Token unknown", nullptr},
        // a duplicate key is left to the unexpected-error handler
        {"an error the translation does not know",
         [](fb::Transaction& tr) {
             insert(tr, 6, "hodina");
             insert(tr, 1, "znova");
         },
         TransactionOutcome::Raised, {}, "violation of PRIMARY or UNIQUE KEY"},
        {"not a database error",
         [](fb::Transaction& tr) {
             insert(tr, 7, "deň");
             throw std::runtime_error("not a database error");
         },
         TransactionOutcome::Raised, {}, "not a database error"},
    };
    int expectedUnits = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogTranscript dialogs;
        raised.clear();
        EXPECT_EQ(RunInTransaction(context, c.work), c.outcome);
        if (c.dialogStart.isEmpty()) {
            EXPECT_EQ(dialogs.count(), 0);
        } else {
            ASSERT_EQ(dialogs.count(), 1);
            EXPECT_TRUE(dialogs.last().text.contains(c.dialogStart)) << dialogs.last().text.toStdString();
        }
        if (c.raised) {
            ASSERT_EQ(raised.size(), 1u);
            EXPECT_NE(raised[0].find(c.raised), std::string::npos) << raised[0];
        } else {
            EXPECT_TRUE(raised.empty());
        }
        expectedUnits += c.outcome == TransactionOutcome::Committed ? 1 : 0;
        EXPECT_EQ(units(), expectedUnits);
    }
    holder.rollback();
    other.close();
}

// A transaction the caller keeps is rolled back on an error too; a user whose
// access was taken away meanwhile is told so and offered the login again.
TEST_F(DbOperation, AKeptTransactionIsRolledBackAndARefusedUserMayLogInAgain)
{
    DialogTranscript dialogs;
    fb::Transaction kept(db.connection(), TransactionParams(false, true));
    kept.start();
    EXPECT_EQ(RunInKeptTransaction(context, kept, [&] { insert(kept, 8, "漢"); }), TransactionOutcome::Reported);
    EXPECT_FALSE(kept.isActive());

    int loginOffered = 0;
    context.setLoginAgain([&] { ++loginOffered; });
    context.setUser(424242);  // nobody of that number: no longer valid
    dialogs.clear();
    EXPECT_EQ(RunInTransaction(context,
                               [&](fb::Transaction& tr) {
                                   insert(tr, 9, "zrušený");
                                   CheckSessionUser(context, tr);
                               }),
              TransactionOutcome::Reported);
    EXPECT_EQ(loginOffered, 1);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("zrušil správca"))) << dialogs.last().text.toStdString();
    context.setUser({});
    EXPECT_EQ(units(), 1);
    EXPECT_TRUE(raised.empty());
}

TEST(SlotGuard, ErrorsLeavingASlotReachTheHandlerAndTheWindowGoesOn)
{
    std::vector<std::string> seen;
    setUnexpectedErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            seen.push_back(e.what());
        }
    });
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, guarded([&] {
                         if (++clicks == 1)
                             throw fb::Error("prvý klik zlyhal");
                     }));
    QObject::connect(&button, &QPushButton::toggled, &button, guarded([&](bool on) {
                         if (on)
                             throw std::runtime_error("zapnuté");
                     }));
    button.click();
    button.click();
    EXPECT_EQ(clicks, 2);
    button.setCheckable(true);
    button.setChecked(true);
    setUnexpectedErrorHandler({});
    EXPECT_EQ(seen, (std::vector<std::string>{"prvý klik zlyhal", "zapnuté"}));
}

// A control's own look-up inside a window's unit of work: its rollback and
// messages are its own, and what it cannot name goes on to the window's
// runner, which reports it once. A nested transaction (the grid writing its
// marks) leaves nothing behind when it fails.
TEST_F(DbOperation, ALookUpReportsItsOwnOrHandsTheErrorToTheWindowsRunner)
{
    const auto duplicateKey = [](fb::Transaction& tr) { insert(tr, 1, "znova"); };
    struct Case {
        const char* what;
        bool lookUpReports;  // the look-up's messages count as its report
        TransactionOutcome lookUp;  // what the look-up's runner gives
        TransactionOutcome window;  // what the window's runner gives
        size_t handled;             // errors that reached the unexpected-error handler
    };
    const Case cases[] = {
        {"the look-up's messages are the report", true, TransactionOutcome::Reported, TransactionOutcome::Committed, 0},
        {"the error goes on to the window", false, TransactionOutcome::Raised, TransactionOutcome::Raised, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        raised.clear();
        int rolledBack = 0, shown = 0;
        TransactionOutcome lookUp = TransactionOutcome::Committed;
        const TransactionOutcome window = RunInTransaction(context, [&](fb::Transaction& tr) {
            WorkGuard guard;
            guard.context = &context;
            guard.onContextConnection = true;
            guard.rollback = [&] { ++rolledBack; };
            guard.report = [&](const fb::Error&) {
                ++shown;
                return c.lookUpReports;
            };
            guard.passUnknownOn = true;
            lookUp = TransactionOutcome::Raised;  // stays so when the error leaves the look-up
            lookUp = RunGuardedWork(guard, [&] { duplicateKey(tr); });
        });
        EXPECT_EQ(lookUp, c.lookUp);
        EXPECT_EQ(window, c.window);
        EXPECT_EQ(rolledBack, 1);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(raised.size(), c.handled);
    }

    // The nested transaction's rows go with its error; the window's runner
    // rolls back its own and hands the error on once.
    raised.clear();
    const TransactionOutcome outcome = RunInTransaction(context, [&](fb::Transaction& tr) {
        insert(tr, 20, "vonku");
        RunNestedTransaction(context, TransactionParams(false, true), [&](fb::Transaction& nested) {
            insert(nested, 21, "vnútri");
            duplicateKey(nested);
        });
    });
    EXPECT_EQ(outcome, TransactionOutcome::Raised);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(units(), 1);

    // A refusal inside it is told once, by the window's runner, and the
    // window's work stops there instead of going on without the rows.
    struct Refused : RefusedWork {
        Refused() : RefusedWork("refused") {}
        void show() const override { MessageDlg(QStringLiteral("odmietnuté"), msg::Warning, {msg::OK}, 0, msg::OK); }
    };
    DialogTranscript dialogs;
    bool wentOn = false;
    const TransactionOutcome refused = RunInTransaction(context, [&](fb::Transaction& tr) {
        insert(tr, 22, "vonku");
        RunNestedTransaction(context, TransactionParams(false, true), [&](fb::Transaction& nested) {
            insert(nested, 23, "vnútri");
            throw Refused();
        });
        wentOn = true;
    });
    EXPECT_EQ(refused, TransactionOutcome::Reported);
    EXPECT_FALSE(wentOn);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("odmietnuté"));
    EXPECT_EQ(units(), 1);
}

// SIGTERM while the database is open: the engine's own handler would close
// every attachment for good and leave the program without its database; with a
// termination handler the engine hands the signal to the program and keeps
// the attachment, so the program can close it the ordinary way.
#include "TestDatabase.h"

#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <chrono>
#include <csignal>
#include <future>

#include <gtest/gtest.h>

TEST(Termination, TheSignalGoesToTheProgramAndTheDatabaseStaysOpen)
{
    TestDatabase db;  // attached: the engine's signal handlers are in place
    std::promise<void> called;
    fb::SetTerminationHandler([&called] { called.set_value(); });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    const auto answered = called.get_future().wait_for(std::chrono::seconds(30));
    fb::SetTerminationHandler(nullptr);
    ASSERT_EQ(answered, std::future_status::ready);

    fb::Transaction tr(db.connection(), {"read"});
    tr.start();
    fb::Query q(tr);
    q.setSql(QStringLiteral("select count(*) from rdb$database"));
    EXPECT_EQ(q.executeScalar().toInt(), 1);
    tr.commit();
}

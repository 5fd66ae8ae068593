// SIGTERM or SIGINT while the database is open: the engine's own handler
// would close every attachment for good and leave the program without its
// database. With a termination handler the signal goes to the program alone;
// the attachments keep working and detach the ordinary way.
#include "TestDatabase.h"

#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

int scalar(fb::Connection& connection, const char* sql)
{
    fb::Transaction tr(connection, {"read"});
    tr.start();
    fb::Query q(tr);
    q.setSql(QString::fromLatin1(sql));
    const int n = q.executeScalar().toInt();
    tr.commit();
    return n;
}

}  // namespace

TEST(Termination, TheSignalGoesToTheProgramAndTheDatabaseStaysOpen)
{
    TestDatabase db;
    auto second = db.openSecond();  // attached: the engine's signal handlers are in place
    EXPECT_GE(scalar(*second, "select count(*) from mon$attachments"), 2);
    for (int signal : {SIGTERM, SIGINT}) {
        std::promise<void> called;
        fb::SetTerminationHandler([&called] { called.set_value(); });
        ASSERT_EQ(std::raise(signal), 0);
        const auto answered = called.get_future().wait_for(std::chrono::seconds(30));
        fb::SetTerminationHandler(nullptr);
        ASSERT_EQ(answered, std::future_status::ready) << signal;
        EXPECT_EQ(scalar(*second, "select count(*) from rdb$database"), 1) << signal;
    }

    // Detaching must end; on a thread of its own, so that a hang fails the test.
    std::packaged_task<void()> detach([&] {
        second->close();
        db.connection().close();
    });
    auto detached = detach.get_future();
    std::thread(std::move(detach)).detach();
    ASSERT_EQ(detached.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the detach does not end";
    db.connection().open(db.path(), TestDatabase::params());
}

#include "support/TestContext.h"

AppContext& TestContext()
{
    static AppContext context;
    return context;
}

void UseTestConnection(fb::Connection* connection)
{
    AppContext& context = TestContext();
    context.setConnection(connection);
    if (!connection) {
        // Nothing of one test's session carries over into the next.
        context.setUser({});
        context.setReopen(nullptr);
        context.setLoginAgain(nullptr);
    }
    AppContext::setApplication(connection ? &context : nullptr);
}

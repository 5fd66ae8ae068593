#include "support/TestContext.h"

AppContext& TestContext()
{
    return AppContext::standalone();
}

void UseTestConnection(fb::Connection* connection)
{
    AppContext::useConnection(connection);
}

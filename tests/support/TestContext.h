#pragma once

#include "framework/AppContext.h"

namespace fb {
class Connection;
}

// The application's context of a test program: the windows a test opens
// without one of their own work on the connection given here. Null leaves the
// program without an application context (a window that needs one fails).
void UseTestConnection(fb::Connection* connection);
// That context, for the user, the reopen and the login-again calls.
AppContext& TestContext();

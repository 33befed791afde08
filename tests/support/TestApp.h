// The application information the tests run with, as the executable's resources give it.
#pragma once
#include "platform/AppInfo.h"

inline AppInfo TestApp() {
    AppInfo app;
    app.title = "Quorlin";
    app.productName = "Quorlin Utility";
    app.companyName = "Torvane";
    app.major = 2;
    app.minor = 0;
    app.revision = 7;
    return app;
}

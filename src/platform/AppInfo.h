// The application's title, product, maker and version, read from the executable at run time.
#pragma once
#include <string>

struct AppInfo {
    std::string title;
    std::string productName;
    std::string companyName;
    std::string fileDescription;
    std::string legalCopyright;
    std::string legalTrademarks;
    int major = 0;
    int minor = 0;
    int revision = 0;
};

#include <gtest/gtest.h>

#ifdef _WIN32
#include "CrashReport.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    ReportCrashes();
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

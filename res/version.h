// The program's version, written here once: the version information, the resource script's
// version texts and the build's project version all come from these three numbers.
#pragma once
#define QUORLIN_VERSION_MAJOR 2
#define QUORLIN_VERSION_MINOR 0
#define QUORLIN_VERSION_REVISION 7

#define QUORLIN_TITLE "Quorlin"
#define QUORLIN_PRODUCT "Quorlin Utility"
#define QUORLIN_COMPANY "Torvane"
#define QUORLIN_DESCRIPTION "A Quorlin utility that allows the users to start multiple databases (and other applications)  from one screen."
#define QUORLIN_COPYRIGHT "Copyright (C) 2026 Torvane"
#define QUORLIN_TRADEMARKS "Quorlin is a trademark of Torvane"

// Derived: FILEVERSION major, minor, 0, revision, and its text with the minor number in two
// digits and the revision in four ("2.00.0007").
#define QUORLIN_FILEVERSION QUORLIN_VERSION_MAJOR, QUORLIN_VERSION_MINOR, 0, QUORLIN_VERSION_REVISION
#define QUORLIN_TEXT_(n) #n
#define QUORLIN_TEXT(n) QUORLIN_TEXT_(n)
#if QUORLIN_VERSION_MINOR < 10
#define QUORLIN_MINOR_TEXT "0" QUORLIN_TEXT(QUORLIN_VERSION_MINOR)
#else
#define QUORLIN_MINOR_TEXT QUORLIN_TEXT(QUORLIN_VERSION_MINOR)
#endif
#if QUORLIN_VERSION_REVISION < 10
#define QUORLIN_REVISION_TEXT "000" QUORLIN_TEXT(QUORLIN_VERSION_REVISION)
#elif QUORLIN_VERSION_REVISION < 100
#define QUORLIN_REVISION_TEXT "00" QUORLIN_TEXT(QUORLIN_VERSION_REVISION)
#elif QUORLIN_VERSION_REVISION < 1000
#define QUORLIN_REVISION_TEXT "0" QUORLIN_TEXT(QUORLIN_VERSION_REVISION)
#else
#define QUORLIN_REVISION_TEXT QUORLIN_TEXT(QUORLIN_VERSION_REVISION)
#endif
#define QUORLIN_FILEVERSION_TEXT \
    QUORLIN_TEXT(QUORLIN_VERSION_MAJOR) "." QUORLIN_MINOR_TEXT "." QUORLIN_REVISION_TEXT

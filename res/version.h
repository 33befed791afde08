// The program's version and the texts its version information carries.
#pragma once
#define QUORLIN_VERSION_MAJOR 2
#define QUORLIN_VERSION_MINOR 0
#define QUORLIN_VERSION_REVISION 7
#define QUORLIN_FILEVERSION 2, 0, 0, 7
#define QUORLIN_FILEVERSION_TEXT "2.00.0007"
#define QUORLIN_TITLE "Quorlin"
#define QUORLIN_PRODUCT "Quorlin Utility"
#define QUORLIN_COMPANY "Torvane"
#define QUORLIN_DESCRIPTION "A Quorlin utility that allows the users to start multiple databases (and other applications)  from one screen."
#define QUORLIN_COPYRIGHT "Copyright (C) 2026 Torvane"
#define QUORLIN_TRADEMARKS "Quorlin is a trademark of Torvane"

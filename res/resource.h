// Resource identifiers shared by the resource script and the code.
#pragma once
#define IDI_QUORLIN 1
#define IDS_APP_TITLE 1

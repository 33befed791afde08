// Resource ids of the executable, shared by the resource script and the code that loads them
// (through platform/ResourceIds.h).
#pragma once
#define IDI_QUORLIN 1
#define IDS_APP_TITLE 1

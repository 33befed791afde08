// The names of the texts the program shows, shared by the string tables of res/texts/ (one
// file a language) and the code that shows them (through platform/UiText.h). A text is shown
// in the user's language where that language's table has it, else in English.
#pragma once

// The main window.
#define IDS_FRAME_DATABASES 100
#define IDS_LIST_HEADING 101
#define IDS_EXIT 102
#define IDS_ABOUT 103
#define IDS_RUN 104
#define IDS_MODIFY_SHOW 105
#define IDS_MODIFY_HIDE 106
#define IDS_FRAME_EDIT 107
#define IDS_FILENAME 108
#define IDS_DESCRIPTION 109
#define IDS_BROWSE_TIP 110
#define IDS_BROWSE_NAME 111
#define IDS_UNINSTALL 112
#define IDS_DELETE 113
#define IDS_SAVE 114
#define IDS_ADD 115
#define IDS_MENU_RESTORE 116
#define IDS_MENU_EXIT 117
// A list line: %1 the description, %2 the path.
#define IDS_LIST_LINE 118

// The main window's boxes; %1 is the path field, or the error's number with %2 its text.
#define IDS_FIRST_USE_TITLE 128
#define IDS_FIRST_USE_TEXT 129
#define IDS_CONFIRM_TITLE 130
#define IDS_CONFIRM_ADD 131
#define IDS_CONFIRM_SAVE 132
#define IDS_CONFIRM_DELETE 133
#define IDS_CONFIRM_UNINSTALL 134
#define IDS_LIST_CHANGED 135
#define IDS_SELECT_FIRST 136
#define IDS_POLICY_ENTRY 137
#define IDS_ERROR_REPORT 138
#define IDS_RUN_ERROR_REPORT 139
// A failed open: %1 the shell's status and its message below.
#define IDS_OPEN_FAILED 140
#define IDS_OPEN_NO_MEMORY 141
#define IDS_OPEN_FILE_NOT_FOUND 142
#define IDS_OPEN_PATH_NOT_FOUND 143
#define IDS_OPEN_BAD_FORMAT 144
#define IDS_STILL_READING 145

// The file-open dialog of Browse: its title and the names of its two filters.
#define IDS_BROWSE_TITLE 160
#define IDS_FILTER_ACCESS 161
#define IDS_FILTER_ALL 162

// The About box: %1 the application's title; %1.%2.%3 its version.
#define IDS_ABOUT_CAPTION 176
#define IDS_ABOUT_VERSION 177
#define IDS_ABOUT_OK 178
#define IDS_ABOUT_SYSINFO 179
#define IDS_SYSINFO_UNAVAILABLE 180
// The program's description in another language; English shows the version information's.
#define IDS_ABOUT_DESCRIPTION 181

// The entry store's reports of a change it could not make (after "Error #: (number)").
#define IDS_STORE_BUSY 192
#define IDS_STORE_FULL 193
#define IDS_STORE_NOT_READ 194
#define IDS_STORE_NOT_SAVED 195
#define IDS_STORE_DELETED_IN_PART 196
// Said after either of the two above when the registry refused the rights to write.
#define IDS_STORE_NEEDS_RIGHTS 197

; The setup's own texts in English, the language shown where Windows' display language is none
; of the setup's. A text written into the script stays here, named, in every language's file.

LangString CAPTION_Setup ${LANG_ENGLISH} "${PRODUCT} Setup"
LangString CAPTION_Uninstall ${LANG_ENGLISH} "${PRODUCT} Uninstall"

LangString NAME_SecStartup ${LANG_ENGLISH} "Start with Windows"
LangString DESC_SecProgram ${LANG_ENGLISH} "The program, its Start menu shortcut and its entry in Apps and Features."
LangString DESC_SecStartup ${LANG_ENGLISH} "Start ${APP_NAME} for every user when they sign in."

LangString MSG_NeedsAdministrator ${LANG_ENGLISH} "Installing or removing ${APP_NAME} needs administrator rights."
LangString MSG_InstalledWithPackage ${LANG_ENGLISH} "${PRODUCT} is installed with its Windows Installer package. Remove it in Apps and Features first."

LangString MSG_StillRunning ${LANG_ENGLISH} "Quorlin is still running. Answer any question it shows or close it, then click Retry."
LangString ABORT_StillRunning ${LANG_ENGLISH} "Quorlin is still running; nothing was changed."
LangString DETAIL_Closing ${LANG_ENGLISH} "Closing the running copy of Quorlin"
LangString DETAIL_StartedAgain ${LANG_ENGLISH} "Started Quorlin again"
LangString DETAIL_NotStartedAgain ${LANG_ENGLISH} "Quorlin was not started again; start it from the Start menu"

LangString MSG_KeepList ${LANG_ENGLISH} "Keep the list of entries on this computer?$\r$\n$\r$\nYes keeps it for every user and for a later installation. No removes it."
LangString DETAIL_ListRemoved ${LANG_ENGLISH} "Removed the list of entries"
LangString DETAIL_ListKept ${LANG_ENGLISH} "Kept the list of entries"

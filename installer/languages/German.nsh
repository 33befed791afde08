; The setup's own texts in German, in the terms of German Windows (Startmenü, „Apps & Features“,
; the buttons Ja, Nein and Wiederholen), with the captions as NSIS's own German texts write them.

LangString CAPTION_Setup ${LANG_GERMAN} "Installation von ${PRODUCT}"
LangString CAPTION_Uninstall ${LANG_GERMAN} "Deinstallation von ${PRODUCT}"

LangString NAME_SecStartup ${LANG_GERMAN} "Mit Windows starten"
; The components page shows a description as a label, where & marks an access key: && is one &.
LangString DESC_SecProgram ${LANG_GERMAN} "Das Programm, seine Verknüpfung im Startmenü und sein Eintrag unter „Apps && Features“."
LangString DESC_SecStartup ${LANG_GERMAN} "${APP_NAME} bei der Anmeldung jedes Benutzers starten."

LangString MSG_NeedsAdministrator ${LANG_GERMAN} "Zum Installieren oder Entfernen von ${APP_NAME} sind Administratorrechte erforderlich."
LangString MSG_InstalledWithPackage ${LANG_GERMAN} "${PRODUCT} wurde mit seinem Windows Installer-Paket installiert. Entfernen Sie es zuerst unter „Apps & Features“."

LangString MSG_StillRunning ${LANG_GERMAN} "Quorlin wird noch ausgeführt. Beantworten Sie die Fragen, die es anzeigt, oder schließen Sie es, und klicken Sie dann auf „Wiederholen“."
LangString ABORT_StillRunning ${LANG_GERMAN} "Quorlin wird noch ausgeführt; es wurde nichts geändert."
LangString DETAIL_Closing ${LANG_GERMAN} "Das laufende Quorlin wird geschlossen"
LangString DETAIL_StartedAgain ${LANG_GERMAN} "Quorlin wurde wieder gestartet"
LangString DETAIL_NotStartedAgain ${LANG_GERMAN} "Quorlin wurde nicht wieder gestartet; starten Sie es über das Startmenü"

LangString MSG_KeepList ${LANG_GERMAN} "Die Liste der Einträge auf diesem Computer behalten?$\r$\n$\r$\n„Ja“ behält sie für alle Benutzer und für eine spätere Installation. „Nein“ entfernt sie."
LangString DETAIL_ListRemoved ${LANG_GERMAN} "Die Liste der Einträge wurde entfernt"
LangString DETAIL_ListKept ${LANG_GERMAN} "Die Liste der Einträge wurde behalten"

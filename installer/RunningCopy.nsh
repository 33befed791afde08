; Closing a running copy before its files are replaced or removed, and starting the new one
; afterwards. Used by the installer and the uninstaller; both clobber $0-$9.

; The program's main window class and the message that asks it to end as its Exit button does
; (src/app/MainLayout.cpp, src/platform/win32/InstanceMessages.h).
!define QUORLIN_WINDOW_CLASS "QuorlinMain"
!define QUORLIN_EXIT_MESSAGE "Torvane.Quorlin.Exit"
!define QUORLIN_CLOSE_WAIT_MS 10000

; Asks every copy on this desktop to end and waits for each, a bounded time. A copy that does
; not end in time (it may be waiting for an answer in one of its boxes) is reported; silently,
; or when the user cancels, the installation stops before a file has changed.
; _WAS_RUNNING is set to 1 when a copy was found, else 0; _TOKEN to a primary token of the first
; copy's user and rights (for StartWithToken, closed by it), or 0 when it could not be had.
!macro CloseRunningCopies _WAS_RUNNING _TOKEN
    StrCpy ${_WAS_RUNNING} 0
    StrCpy ${_TOKEN} 0
    System::Call 'user32::RegisterWindowMessage(t "${QUORLIN_EXIT_MESSAGE}") i .r9'
    ${Do}
        FindWindow $0 "${QUORLIN_WINDOW_CLASS}"
        ${If} $0 = 0
            ${Break}
        ${EndIf}
        System::Call 'user32::GetWindowThreadProcessId(p r0, *i 0 r1)'
        ${If} ${_WAS_RUNNING} = 0
            ; The new copy is to run as the old one did: as its user, with its rights, never
            ; with the installer's administrator rights (an elevated copy would let whoever
            ; sits at this desktop change the machine's list and run anything through its
            ; file dialog). PROCESS_QUERY_LIMITED_INFORMATION, TOKEN_DUPLICATE; then
            ; TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT |
            ; TOKEN_ADJUST_SESSIONID as a primary token.
            System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r1) p .r2'
            ${If} $2 P<> 0
                System::Call 'advapi32::OpenProcessToken(p r2, i 0x2, *p 0 r3) i .r4'
                ${If} $4 <> 0
                    System::Call 'advapi32::DuplicateTokenEx(p r3, i 0x18B, p 0, i 2, i 1, *p 0 r5) i .r4'
                    ${If} $4 <> 0
                        StrCpy ${_TOKEN} $5
                    ${EndIf}
                    System::Call 'kernel32::CloseHandle(p r3)'
                ${EndIf}
                System::Call 'kernel32::CloseHandle(p r2)'
            ${EndIf}
        ${EndIf}
        StrCpy ${_WAS_RUNNING} 1
        DetailPrint "$(DETAIL_Closing)"
        ; SYNCHRONIZE: the files are free only once the process has ended, not its window.
        System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'
        System::Call 'user32::PostMessage(p r0, i r9, p 0, p 0)'
        ${If} $2 P<> 0
            System::Call 'kernel32::WaitForSingleObject(p r2, i ${QUORLIN_CLOSE_WAIT_MS}) i .r3'
            System::Call 'kernel32::CloseHandle(p r2)'
        ${Else}
            ; No handle to wait on: the window's end has to do.
            StrCpy $4 0
            ${Do}
                System::Call 'user32::IsWindow(p r0) i .r3'
                ${If} $3 = 0
                ${OrIf} $4 >= ${QUORLIN_CLOSE_WAIT_MS}
                    ${Break}
                ${EndIf}
                Sleep 100
                IntOp $4 $4 + 100
            ${Loop}
            ; 0 as from WaitForSingleObject when the window went.
            ${If} $3 <> 0
                StrCpy $3 258
            ${EndIf}
        ${EndIf}
        ${If} $3 <> 0
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(MSG_StillRunning)" /SD IDCANCEL IDRETRY +2
            Abort "$(ABORT_StillRunning)"
        ${EndIf}
    ${Loop}
!macroend

; Starts _PROGRAM in _FOLDER with the token from CloseRunningCopies and closes the token.
; Without a token the program is left for the user to start.
!macro StartWithToken _TOKEN _PROGRAM _FOLDER
    StrCpy $9 "${_PROGRAM}"
    StrCpy $8 '"${_PROGRAM}"'
    StrCpy $7 "${_FOLDER}"
    StrCpy $5 ${_TOKEN}
    StrCpy $6 0
    ${If} $5 P<> 0
        ; STARTUPINFOW (68 bytes, cb first) and PROCESS_INFORMATION (16 bytes)
        System::Call '*(i 68, &i64) p .r1'
        System::Call '*(&i16) p .r0'
        System::Call 'advapi32::CreateProcessWithTokenW(p r5, i 0, w r9, w r8, i 0, p 0, w r7, p r1, p r0) i .r4'
        ${If} $4 <> 0
            StrCpy $6 1
            System::Call '*$0(p .r4, p .r9)'
            System::Call 'kernel32::CloseHandle(p r4)'
            System::Call 'kernel32::CloseHandle(p r9)'
        ${EndIf}
        System::Free $0
        System::Free $1
        System::Call 'kernel32::CloseHandle(p r5)'
    ${EndIf}
    ${If} $6 = 1
        DetailPrint "$(DETAIL_StartedAgain)"
    ${Else}
        DetailPrint "$(DETAIL_NotStartedAgain)"
    ${EndIf}
!macroend

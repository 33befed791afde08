; Per-machine installer of Quorlin. Built by scripts/package, which passes:
;   VERSION (2.0.7), FILEVERSION (2.0.0.7), PRODUCT, COMPANY, COPYRIGHT, PROGRAM (the built
;   quorlin.exe), ADMIN (the built quorlin-admin.exe), ICON, OUTFILE, MSI_UPGRADE_CODE (the upgrade code of the Windows Installer
;   package, installer/quorlin.wxs) and SIGN (installer/sign) when the files are to be signed.
; Switches: /S silent, /D=folder. The uninstaller keeps the list of entries
; (HKLM\SOFTWARE\Torvane) unless the user answers No to its question or /REMOVELIST is given.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
; A file that cannot be replaced (a copy running in another session) stops the installation
; instead of leaving the old file under the new version's name.
AllowSkipFiles off

!ifdef SIGN
    ; The uninstaller is signed as it is written, before it is packed into the setup.
    !uninstfinalize '"${SIGN}" "%1"' = 0
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include "${__FILEDIR__}\RunningCopy.nsh"

!define APP_NAME "Quorlin"
!define APP_EXE "quorlin.exe"
!define ADMIN_EXE "quorlin-admin.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorlin"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define LIST_KEY "SOFTWARE\Torvane"

Name "${PRODUCT}"
Caption "$(CAPTION_Setup)"
UninstallCaption "$(CAPTION_Uninstall)"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${APP_NAME}"
; An upgrade goes where the previous version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${FILEVERSION}"
VIFileVersion "${FILEVERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Each language is NSIS's own texts of it (its Modern UI language file) and this script's
; (languages/<name>.nsh, with a text for every name the first one has). The setup and its
; uninstaller speak the language of the user's Windows display language, matched as NSIS does,
; and the first one, English, where that is none of these.
!macro SetupLanguage NAME
    !insertmacro MUI_LANGUAGE "${NAME}"
    !include /CHARSET=UTF8 "${__FILEDIR__}\languages\${NAME}.nsh"
!macroend
!insertmacro SetupLanguage English
!insertmacro SetupLanguage German

Var WasRunning
Var RunningToken

!macro RequireAdministrator
    ; Writing to Program Files and HKLM needs an administrator; say so instead of failing
    ; half-way.
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        MessageBox MB_OK|MB_ICONSTOP "$(MSG_NeedsAdministrator)" /SD IDOK
        SetErrorLevel 740
        Quit
    ${EndIf}
!macroend

; Both installers put the program in the same place: a machine has one or the other.
!macro RefuseBesidePackage
    System::Call 'msi::MsiEnumRelatedProductsW(w "${MSI_UPGRADE_CODE}", i 0, i 0, w .r1) i .r0'
    ${If} $0 = 0
        MessageBox MB_OK|MB_ICONSTOP "$(MSG_InstalledWithPackage)" /SD IDOK
        ; ERROR_PRODUCT_VERSION: another version of the product is installed.
        SetErrorLevel 1638
        Quit
    ${EndIf}
!macroend

Function .onInit
    !insertmacro RequireAdministrator
    !insertmacro RefuseBesidePackage
    SetShellVarContext all
    SetRegView 32
    Call KeepEarlierStartChoice
FunctionEnd

Section "${APP_NAME}" SecProgram
    SectionIn RO
    !insertmacro CloseRunningCopies $WasRunning $RunningToken

    SetOutPath "$INSTDIR"
    File "/oname=${APP_EXE}" "${PROGRAM}"
    File "/oname=${ADMIN_EXE}" "${ADMIN}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(NAME_SecStartup)" SecStartup
    WriteRegStr HKLM "${RUN_KEY}" "${APP_NAME}" '"$INSTDIR\${APP_EXE}"'
SectionEnd

Section "-Finish"
    ; Unchecked on an upgrade: the earlier version's entry goes.
    ${IfNot} ${SectionIsSelected} ${SecStartup}
        DeleteRegValue HKLM "${RUN_KEY}" "${APP_NAME}"
    ${EndIf}
    ${If} $WasRunning = 1
        !insertmacro StartWithToken $RunningToken "$INSTDIR\${APP_EXE}" "$INSTDIR"
    ${EndIf}
SectionEnd

; A re-run or an upgrade keeps the earlier choice: where the setup has installed the program and
; its Run value is gone, the start at sign-in stays off unless it is checked on the page again.
Function KeepEarlierStartChoice
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
    ReadRegStr $1 HKLM "${RUN_KEY}" "${APP_NAME}"
    ${If} $0 != ""
    ${AndIf} $1 == ""
        !insertmacro UnselectSection ${SecStartup}
    ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DESC_SecProgram)
    !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} $(DESC_SecStartup)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function un.onInit
    !insertmacro RequireAdministrator
    SetShellVarContext all
    SetRegView 32
FunctionEnd

Var RemoveList

Section "Uninstall"
    ; The list is the administrators' work and is kept unless they say otherwise. Asked first,
    ; so that an answer never meets a half-removed program.
    StrCpy $RemoveList 0
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/REMOVELIST" $1
    ${IfNot} ${Errors}
        StrCpy $RemoveList 1
    ${Else}
        MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON1 "$(MSG_KeepList)" /SD IDYES IDYES +2
        StrCpy $RemoveList 1
    ${EndIf}

    !insertmacro CloseRunningCopies $WasRunning $RunningToken
    ${If} $RunningToken P<> 0
        System::Call 'kernel32::CloseHandle(p $RunningToken)'
    ${EndIf}

    Delete "$INSTDIR\${APP_EXE}"
    Delete "$INSTDIR\${ADMIN_EXE}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only an empty folder goes: the user may have chosen one that holds other files.
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"
    DeleteRegValue HKLM "${RUN_KEY}" "${APP_NAME}"
    ${If} $RemoveList = 1
        DeleteRegKey HKLM "${LIST_KEY}"
        DetailPrint "$(DETAIL_ListRemoved)"
    ${Else}
        DetailPrint "$(DETAIL_ListKept)"
    ${EndIf}
    ; Last, so that its absence means the uninstaller has done its work.
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

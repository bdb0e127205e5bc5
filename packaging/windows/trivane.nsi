; Trivane's Windows installer, built by ./package with makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=<the zip's Trivane folder> -DUNINSTALL_LIST=<file>
;            -DOUTFILE=<setup.exe> packaging/windows/trivane.nsi
; Installs for the current user only, without administrator rights, into the user's programs
; folder; UNINSTALL_LIST deletes exactly the files installed, so the records that the game keeps
; beside itself (session_logs) stay when it is uninstalled.
; A 64-bit installer like the program: Windows x64 runs it, and so does a Wine without 32-bit support.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trivane"

Name "Trivane"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Trivane"
BrandingText "Trivane ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Trivane"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Trivane 설치 프로그램"
VIAddVersionKey /LANG=0 "LegalCopyright" "Trivane developers"

; makensis works in this script's folder, and the paths given to it are absolute.
!define MUI_ICON "trivane.ico"
!define MUI_UNICON "trivane.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\trivane.exe"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Trivane을 지웁니다. 게임 기록(session_logs 폴더)은 지우지 않고 남겨 둡니다."

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

Section "Trivane"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Trivane.lnk" "$INSTDIR\trivane.exe" "" "$INSTDIR\trivane.exe" 0
  ; The results: trivane-report finds the game's log folder as the game does (beside the two
  ; programs, else in the user's data folder) and reads the other of the two too when it holds
  ; rows saved there, writes the pages into results in the user's data
  ; folder, as the game's 결과 보기 does, so the logs' folder that a carer may sync takes none,
  ; and opens them in the browser. Its console window stays minimised.
  CreateShortcut "$SMPROGRAMS\Trivane 결과 보기.lnk" "$INSTDIR\trivane-report.exe" \
    '--open --pages "$APPDATA\Trivane\Trivane\results"' "$INSTDIR\trivane.exe" 0 SW_SHOWMINIMIZED "" \
    "Trivane 결과 보기"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Trivane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Trivane developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\trivane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Trivane.lnk"
  Delete "$SMPROGRAMS\Trivane 결과 보기.lnk"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  ; Without /r: the folder stays while the records are in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

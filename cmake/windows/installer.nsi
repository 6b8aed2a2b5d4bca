; The installer of the 64-bit Windows game, for the current user alone: no administrator
; rights, the program under %LOCALAPPDATA%\Programs\Calvorin, a Start-menu entry, and an
; Apps & features entry whose uninstaller removes the program and leaves the player's records
; (%APPDATA%\Calvorin\). makensis -DVERSION=... -DSOURCE=folder -DOUTFILE=... -DICON=...
; A 64-bit installer for the 64-bit game (and the Wine of the tests runs 64-bit programs only).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Calvorin"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Calvorin"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Calvorin"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Calvorin installer"
VIAddVersionKey "CompanyName" "Calvorin developers"
VIAddVersionKey "LegalCopyright" "Calvorin developers; GPL-3.0-or-later"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Calvorin"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*"
  ; The marker that makes this copy an installed one.
  File "${MARKER}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Calvorin.lnk" "$INSTDIR\calvorin.exe" "" "$INSTDIR\calvorin.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Calvorin"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Calvorin developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\calvorin.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Calvorin.lnk"
  ; The program's own files only: the records live in %APPDATA%\Calvorin and stay.
  RMDir /r "$INSTDIR\locale"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\calvorin.exe"
  Delete "$INSTDIR\help*.htm"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\installed"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

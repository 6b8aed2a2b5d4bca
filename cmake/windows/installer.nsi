; The installer of the 64-bit Windows game, for the current user alone: no administrator
; rights, the program under %LOCALAPPDATA%\Programs\Calvorin (or where the player put it the
; last time), a Start-menu entry, and an Apps & features entry whose uninstaller removes the
; program and leaves the player's records (%APPDATA%\Calvorin\). Neither replaces nor removes
; a program that is running: the game is asked to end as at log-off, and where it cannot be,
; nothing is changed and the exit code says so.
; makensis -DVERSION=... -DSOURCE=folder -DOUTFILE=... -DICON=... -DMARKER=... -DWORDS=...
; (WORDS: the languages and their translated words, made from the catalogs by words.cmake)
; A 64-bit installer for the 64-bit game (and the Wine of the tests runs 64-bit programs only).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Calvorin"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Calvorin"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Calvorin"
; A reinstall goes where the last one went (/D= still decides over it).
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Calvorin"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Calvorin installer"
VIAddVersionKey /LANG=0 "CompanyName" "Calvorin developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Calvorin developers; GPL-3.0-or-later"

!include LogicLib.nsh
!include FileFunc.nsh
; English first: the language of a system whose own is not among ours.
!include "${WORDS}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Says $0 where a package manager or the prompt that ran the installer sees it: on the
; standard error (a player at the installer's window has read it in its message box).
!macro SAY un
Function ${un}Say
  System::Call 'kernel32::GetStdHandle(i -12) p .r1'
  System::Call 'kernel32::GetFileType(p r1) i .r2'
  ${If} $2 = 0
    ; A window program started from a command prompt has no standard error of its own.
    System::Call 'kernel32::AttachConsole(i -1) i .r2'
    ${If} $2 <> 0
      System::Call 'kernel32::CreateFileW(w "CONOUT$$", i 0x40000000, i 3, p 0, i 3, i 0, p 0) p .r1'
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::GetFileType(p r1) i .r2'
  ${If} $2 <> 0
    System::Call 'kernel32::GetConsoleMode(p r1, *i .r3) i .r2'
    StrLen $3 "$0$\r$\n"
    ${If} $2 <> 0
      System::Call 'kernel32::WriteConsoleW(p r1, w "$0$\r$\n", i r3, *i .r2, p 0)'
    ${Else}
      ; A file or a pipe: UTF-8.
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w "$0$\r$\n", i r3, p 0, i 0, p 0, p 0) i .r2'
      System::Alloc $2
      Pop $4
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w "$0$\r$\n", i r3, p r4, i r2, p 0, p 0) i .r2'
      System::Call 'kernel32::WriteFile(p r1, p r4, i r2, *i .r3, p 0)'
      System::Free $4
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro SAY ""
!insertmacro SAY "un."

; Ends every game running from $INSTDIR: each of its windows is sent the log-off message, which
; the game answers by saving everything waiting and ending, and the process is waited for. Then
; $0 is 1 when calvorin.exe may be replaced or removed, 0 when something holds it still.
!macro END_THE_GAME un
Function ${un}EndTheGame
  StrCpy $5 0
  ${Do}
    StrCpy $1 0
    StrCpy $6 0
    ${Do}
      ; SDL's windows; the process's own file says whether they are ours, of this folder.
      FindWindow $1 "SDL_app" "" 0 $1
      ${If} $1 = 0
        ${Break}
      ${EndIf}
      System::Call 'user32::GetWindowThreadProcessId(p r1, *i .r2)'
      ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
      System::Call 'kernel32::OpenProcess(i 0x101000, i 0, i r2) p .r3'
      ${If} $3 P<> 0
        StrCpy $4 1024
        System::Call 'kernel32::QueryFullProcessImageNameW(p r3, i 0, w .r7, *i r4) i .r2'
        ; The comparison ignores case, as Windows' names do.
        ${If} $2 <> 0
        ${AndIf} $7 == "$INSTDIR\calvorin.exe"
          ; WM_ENDSESSION, the session ending, ENDSESSION_CLOSEAPP: for this program alone.
          System::Call 'user32::SendMessageTimeoutW(p r1, i 0x16, p 1, p 1, i 2, i 10000, *p .r2)'
          System::Call 'kernel32::WaitForSingleObject(p r3, i 20000)'
          StrCpy $6 1
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r3)'
      ${EndIf}
      ; A game that ended took its windows with it: the search starts again.
      ${If} $6 = 1
        ${Break}
      ${EndIf}
    ${Loop}
    ; A few copies at most: a game that keeps coming back is left to the check below.
    IntOp $5 $5 + 1
    ${If} $5 >= 8
      ${Break}
    ${EndIf}
  ${LoopWhile} $6 = 1
  StrCpy $0 1
  ${If} ${FileExists} "$INSTDIR\calvorin.exe"
    ClearErrors
    FileOpen $2 "$INSTDIR\calvorin.exe" a
    ${If} ${Errors}
      StrCpy $0 0
    ${Else}
      FileClose $2
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro END_THE_GAME ""
!insertmacro END_THE_GAME "un."

; Ends the running game or gives up, changing nothing: a player may close it and retry; a
; silent run ends with exit code 3 and the reason on its standard error.
!macro END_OR_GIVE_UP un text
  ${Do}
    Call ${un}EndTheGame
    ${If} $0 = 1
      ${Break}
    ${EndIf}
    ${If} ${Silent}
    ${OrIf} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(${text})" IDCANCEL`
      StrCpy $0 "$(${text})"
      Call ${un}Say
      SetErrorLevel 3
      Quit
    ${EndIf}
  ${Loop}
!macroend

Section
  SetShellVarContext current
  !insertmacro END_OR_GIVE_UP "" InUseInstall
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
  WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "$INSTDIR\help.htm"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size Apps & features shows, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro END_OR_GIVE_UP "un." InUseUninstall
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

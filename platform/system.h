// SPDX-License-Identifier: GPL-3.0-or-later
// The few calls the platform layer makes to the operating system beyond SDL, one file per
// system beside this one (system_posix.cpp, system_windows.cpp, system_web.cpp), chosen by the
// build; the calls Linux and the browser make alike are in system_unix.cpp.
// Strings are UTF-8 on both systems; paths have '/' between folders.
#pragma once

#include <string>

namespace platform::sys {

// The running program's own file, as an absolute path; empty when the system does not say.
std::string ProgramPath();

// Sets or removes a variable of our own environment (which programs we start inherit).
bool SetEnvironment(const char* name, const char* value);
void UnsetEnvironment(const char* name);

// Before the catalog opens: tells gettext the player's languages where the system keeps them
// elsewhere than in the environment (Windows' list of display languages, in LANGUAGE). A
// LANGUAGE the player set stays. Nothing on Linux, where the locale's variables say it.
void TakeLanguagesFromSystem();

// Tells gettext the folder of domain's catalogs (a UTF-8 path; widened for Windows' libintl,
// which would read a narrow one in the system's code page).
void BindCatalogFolder(const char* domain, const std::string& folder);

// Before anything is printed: where the program was started from a console, prints go to that
// console. Nothing on Linux, where they do already; on Windows a program with windows has no
// console of its own, and one started from the Start menu prints nowhere.
void PrintToStartingConsole();

// Prints UTF-8 text on the standard output or error as the system shows it: a Windows console
// is written in UTF-16, whatever its code page, and a file or a pipe gets the UTF-8 bytes with
// Windows' line ends. False when it could not all be written.
bool PrintOut(const std::string& utf8);
bool PrintError(const std::string& utf8);

// Gives the memory freed by this process back to the system where the allocator keeps it (a
// thread that drew large pictures leaves its freed canvases in an arena of its own).
void ReleaseFreedMemory();

// First thing in main: blocks of a picture's size are taken from the system each on its own
// and given back the moment they are freed, whichever thread frees them. Left to itself, glibc
// raises that size to the largest block freed so far (a whole picture), and the pictures that
// follow are carved out of its heaps, which keep the memory once they are freed.
void GiveLargeBlocksBack();

// Whether the program may start threads of its own. Not in the browser, whose page runs
// without shared memory: there a thread's work is done in steps on the game's thread.
extern const bool kThreads;

}  // namespace platform::sys

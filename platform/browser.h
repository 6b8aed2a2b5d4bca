// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a program without a shell, and opening a document in the web browser.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts a program with an argument vector, never through a shell: argv[0] is looked up in PATH
// the way a shell would, and the rest reach the program unchanged. The program runs detached
// in a session of its own, is reaped by the system rather than by us, and inherits none of our
// file descriptors beyond 0, 1 and 2. True once it has been executed, whatever it does later;
// false when it cannot be started at all.
bool SpawnDetached(const std::vector<std::string>& argv);

// Starts a program from an argument vector; true when it started. Tests pass their own.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// Opens a document (a file path or a web address) in two steps: first the system's preferred
// browser "x-www-browser" with the document as its one argument; if that cannot be started,
// "xdg-open" with the same document. The document is passed exactly as given, and asked for
// afresh for each step. True when one of them started. On Windows the shell opens it
// (ShellExecuteW: the player's default browser for a page), and spawn is not used.
bool OpenDocument(const std::function<std::string()>& document, const Spawner& spawn);
bool OpenDocument(const std::string& document, const Spawner& spawn = SpawnDetached);

}  // namespace platform

// Ending with the session: the signals that ask the program to end, and a lost display.
//
// Used by the SDL backend; the headless backend has no session to lose.
#pragma once

namespace platform {

// From here on the first SIGTERM, SIGINT or SIGHUP puts a Quit in SDL's event queue, which
// wakes the event loop where it blocks, so the application terminates as by its own exit
// command. A second such signal ends the process at once. Needs SDL's event queue running.
void WatchEndSignals();
// Gives the three signals back the actions they had (for the program: the default, which
// ends the process at once), for the teardown after the event loop. Harmless without a watch.
void StopWatchingEndSignals();

// When the connection to the X server is lost, says so in one line on stderr and ends the
// process at once with status 1, skipping every teardown that would wait on the dead
// server. Install after SDL's video starts, so this handler is the one that stays.
void EndOnDisplayLoss();

// What the program does before it ends for a lost display: save what must not be lost. It
// runs once, on the thread that found the loss, and must not touch the display. Null: none.
void SetLastWords(void (*last_words)());

}  // namespace platform

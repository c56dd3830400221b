#pragma once
#include <windows.h>

namespace host {

// The host program's message loop as the prompts run it.  A waiting prompt
// pumps here: messages are dispatched (timers, posted messages, modeless
// windows) until input arrives.  Input pushed from another thread wakes the
// loop with a thread message.  Once the program quits, every pump answers
// false and every waiting prompt ends as cancelled.
class MessageLoop
{
public:
    // Binds the prompts and the input queue to this thread's loop.
    static void Install();
    // Dispatches what is there, waiting for something when nothing is;
    // false once the program quits.
    static bool Pump();
    static void Quit(int exitCode);
    static bool Quitting();
    static int ExitCode();
};

}

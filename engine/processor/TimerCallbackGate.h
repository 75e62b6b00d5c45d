#pragma once

// Keeps the message thread from calling any timer while a part that starts a framework timer in
// its constructor is built on another thread: the parameter state starts its timer before it adds
// its parameters, and that timer's callback reads them. The building thread never waits for the
// message thread; a message thread whose timers come due meanwhile waits until the gate opens.
// On the message thread itself (or with its lock held) the gate does nothing: no timer can run
// beside the build there.
class TimerCallbackGate
{
public:
    // Closes the gate.
    TimerCallbackGate();
    // Opens it, if open() has not.
    ~TimerCallbackGate();

    void open();

    TimerCallbackGate (const TimerCallbackGate&) = delete;
    TimerCallbackGate& operator= (const TimerCallbackGate&) = delete;

private:
    bool closed = false;
};

#pragma once

#include <JuceHeader.h>

// On Linux the framework's event loop reads its X connection only when the connection has
// something new to read. Whenever Xlib waits for the reply to a request (the framework's pointer
// polls and focus queries among them), it reads the events that arrive meanwhile into its own
// queue; those then wait until some later event arrives, seconds later at times: a click handled
// only when the pointer next moves, the keys typed after it lost.
//
// While an editor is open, the pump looks at Xlib's queue every few tens of milliseconds and has
// the framework handle what waits there, through the framework's own handler. Looking reads
// nothing from the connection and costs nothing measurable while the queue is empty. Message
// thread only.
class QueuedEventsPump final : private juce::Timer
{
public:
    static constexpr int intervalMs = 20;

    // The pump runs while at least one user exists: each editor holds one.
    class User final
    {
    public:
        User();
        ~User();

        JUCE_DECLARE_NON_COPYABLE (User)
    };

    static bool isRunning();

    ~QueuedEventsPump() override;

private:
    QueuedEventsPump();
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (QueuedEventsPump)
};

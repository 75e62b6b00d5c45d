#include "engine/processor/TimerCallbackGate.h"

#include <JuceHeader.h>

#include <condition_variable>
#include <mutex>

namespace
{
// A timer of the shortest period, started before the part under construction starts its own: the
// framework calls due timers one at a time on the message thread, the one due soonest first, so
// this one always comes before the part's. Its callback waits there until no gate is closed.
// It lives as long as the module, so no call the message thread has already picked up can
// outlive it.
class TimerHold final : private juce::Timer
{
public:
    static TimerHold& instance()
    {
        static TimerHold hold;
        return hold;
    }

    ~TimerHold() override { stopTimer(); }

    void close()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (closedGates++ == 0)
            startTimer (1);
    }

    void open()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (--closedGates == 0)
                stopTimer();
        }
        allOpen.notify_all();
    }

private:
    TimerHold() = default;

    void timerCallback() override
    {
        std::unique_lock<std::mutex> lock (mutex);
        allOpen.wait (lock, [this] { return closedGates == 0; });
    }

    std::mutex mutex;
    std::condition_variable allOpen;
    int closedGates = 0;
};
} // namespace

TimerCallbackGate::TimerCallbackGate()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        return;

    TimerHold::instance().close();
    closed = true;
}

TimerCallbackGate::~TimerCallbackGate()
{
    open();
}

void TimerCallbackGate::open()
{
    if (! closed)
        return;

    closed = false;
    TimerHold::instance().open();
}

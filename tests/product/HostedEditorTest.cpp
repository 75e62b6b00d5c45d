#include <gtest/gtest.h>

#include "support/HostedPlugin.h"
#include "support/ImageTestSupport.h"
#include "support/WindowHarness.h"
#include "support/XDisplay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The built VST3 module's editor as a host opens it through the framework's own VST3 hosting:
// its size, the host window's pixels as the X server shows them, and its size memory, while an
// automation thread moves parameters.
namespace
{
using namespace testsupport;

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin()
{
    juce::String error;
    auto instance = testsupport::loadBuiltPlugin (48000.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// A host's window around the plug-in's editor, placed on the screen.
struct HostWindow
{
    explicit HostWindow (juce::AudioProcessorEditor& editor)
    {
        takeXPointer();  // no test window of another process meanwhile: nothing covers this one
        window.setOpaque (true);
        window.setSize (editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible (editor);
        window.setTopLeftPosition (40, 40);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    // The editor must be gone by now: its view lives in this window's X window.
    ~HostWindow()
    {
        window.removeFromDesktop();
        giveBackXPointer();
    }

    // The window's pixels as the X server shows them.
    juce::Image grab (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return image;
        const auto pixels = readXWindowPixels (peer->getNativeHandle(), width, height);
        if (pixels.size() != static_cast<size_t> (width * height))
            return image;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour (pixels[static_cast<size_t> (y * width + x)]));
        return image;
    }

    juce::Component window;
};

// The framework's window embedding answers each ConfigureNotify of the plug-in's window with a
// call to itself that it queues on the message thread, holding its own address (XEmbedComponent),
// so the hosted editor, which owns the embedding, may go only once those calls have run; and a
// resize the plug-in's view asks for arrives in several steps. Settled: the plug-in's window has
// the editor's size on the X server, and both stay so while queued calls run through twice (the
// first round reads the X events on their way, the second runs the calls they queued).
void waitUntilTheEmbeddedViewSettles (HostWindow& host, const juce::AudioProcessorEditor& editor)
{
    auto* peer = host.window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto settled = [&] {
        const std::pair<int, int> size { editor.getWidth(), editor.getHeight() };
        const auto windowsHaveIt = [&] {
            const auto sizes = xGrandchildWindowSizes (peer->getNativeHandle());
            return ! sizes.empty() && std::all_of (sizes.begin(), sizes.end(), [&size] (const auto& s) { return s == size; });
        };
        if (! windowsHaveIt())
            return false;
        dispatchPendingMessages();
        dispatchPendingMessages();
        return windowsHaveIt() && size == std::make_pair (editor.getWidth(), editor.getHeight());
    };
    EXPECT_TRUE (dispatchMessagesUntil (settled)) << "the plug-in's window did not settle at the editor's size";
}

const juce::Colour background { 0xff1d1d1d };

// A left-button drag on the screen through the X server's test extension, as a user's pointer
// makes it: the plug-in's window gets the events from its own connection. The messages run
// meanwhile, since the plug-in reads its events through the host's run loop.
void dragOnScreen (juce::Point<int> from, juce::Point<int> to)
{
    juce::StringArray command { "xdotool", "mousemove", juce::String (from.x), juce::String (from.y), "mousedown", "1" };
    for (int step = 1; step <= 4; ++step)
    {
        const auto p = from + (to - from) * step / 4;
        command.addArray ({ "sleep", "0.15", "mousemove", juce::String (p.x), juce::String (p.y) });
    }
    command.addArray ({ "sleep", "0.15", "mouseup", "1", "sleep", "0.15" });

    juce::ChildProcess xdotool;
    ASSERT_TRUE (xdotool.start (command, 0)) << "xdotool is missing";
    dispatchMessagesUntil ([&] { return ! xdotool.isRunning(); });
    EXPECT_EQ (xdotool.getExitCode(), 0u);
}

// The product editor's pixels at scale 1, as the headless pictures check them.
void checkEditorPixels (const juce::Image& image)
{
    EXPECT_TRUE (pixelIs (image, 137, 36, background));
    EXPECT_TRUE (pixelIs (image, 2, 38, juce::Colour (77, 58, 23), 3));
    EXPECT_TRUE (pixelIs (image, 276, 38, juce::Colour (23, 62, 75), 3));
    EXPECT_TRUE (pixelIs (image, 577, 38, juce::Colour (77, 66, 23), 3));
    EXPECT_TRUE (pixelIs (image, 273, 200, background));
    EXPECT_TRUE (pixelIs (image, 274, 200, background));
}

TEST (HostedEditor, OpensAt850By390AndShowsTheProductEditorAgainWhenReopenedWhileAutomationRuns)
{
    ASSERT_TRUE (hasXDisplay());
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 512);

    std::atomic<bool> running { true };
    std::atomic<int> moves { 0 };
    std::thread automation ([&] {
        const auto& parameters = instance->getParameters();
        for (int i = 0; running.load(); ++i)
        {
            auto* p = parameters[i % parameters.size()];
            p->setValueNotifyingHost (static_cast<float> ((i / parameters.size()) % 3) * 0.4f);
            moves.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    juce::Rectangle<int> resizedTo;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 850);
        EXPECT_EQ (editor->getHeight(), 390);
        EXPECT_FALSE (editor->isResizable()) << "the view reports that the host may not resize it";

        HostWindow host (*editor);
        juce::Image image;
        dispatchMessagesUntil ([&] {
            image = host.grab (850, 390);
            return isClose (juce::Colour (77, 58, 23), pixel (image, 2, 38), 3);
        });
        saveImage (image, "HostedEditor");
        checkEditorPixels (image);

        // The user drags the resize corner in the plug-in's own window: the view asks the host
        // to resize it, at the design's aspect.
        dragOnScreen ({ host.window.getX() + 845, host.window.getY() + 385 },
                      { host.window.getX() + 1015, host.window.getY() + 465 });
        dispatchMessagesUntil ([&] { return editor->getWidth() > 850; });
        waitUntilTheEmbeddedViewSettles (host, *editor);
        EXPECT_GT (editor->getWidth(), 850);
        resizedTo = editor->getBounds().withZeroOrigin();
        EXPECT_NEAR (static_cast<double> (resizedTo.getWidth()) / resizedTo.getHeight(), 850.0 / 390.0, 0.01);

        // The plug-in's view goes while the host's window is still there, as hosts do it.
        editor.reset();
    }
    // Closed and opened again: the size the instance remembers.
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), resizedTo);
        HostWindow host (*editor);
        juce::Image image;
        const auto w = resizedTo.getWidth(), h = resizedTo.getHeight();
        // Larger, the header band and the sections scale with the height: the top of each
        // section's gradient lies just below the band.
        const int top = 35 * h / 360 + 1;
        const auto at = [w] (int x850) { return x850 * w / 850; };
        dispatchMessagesUntil ([&] {
            image = host.grab (w, h);
            return isClose (juce::Colour (77, 58, 23), pixel (image, 2, top), 4);
        });
        saveImage (image, "HostedEditorReopened");
        EXPECT_TRUE (pixelIs (image, 2, top, juce::Colour (77, 58, 23), 4)) << "LFO A's gradient";
        EXPECT_TRUE (pixelIs (image, at (277), top, juce::Colour (23, 62, 75), 4)) << "the EQ's gradient";
        EXPECT_TRUE (pixelIs (image, at (578), top, juce::Colour (77, 66, 23), 4)) << "LFO B's gradient";
        EXPECT_TRUE (pixelIs (image, at (137), top - 2, background)) << "the header band";
        // The plug-in's view goes while the host's window is still there, as hosts do it.
        waitUntilTheEmbeddedViewSettles (host, *editor);
        editor.reset();
    }

    running.store (false);
    automation.join();
    EXPECT_GT (moves.load(), 10);
    instance->releaseResources();
}
} // namespace

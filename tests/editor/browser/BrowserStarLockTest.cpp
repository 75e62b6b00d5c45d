#include <gtest/gtest.h>

#include "tests/editor/EditorTestSupport.h"

#include <atomic>
#include <thread>

namespace
{
using namespace editortest;

// A star click changes a preset's favourite flag and pack memberships, which host threads read
// under the processor's preset-list lock (a preset load filters the list by them).
class BrowserStar : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        openEditor();
        showInWindow();
        click (*header().presetNameButton);
        ASSERT_TRUE (browser().isVisible());
    }

    void clickStar (int row)
    {
        auto& list = *browser().presetListBox;
        const int h = list.getRowHeight();
        window->click (editor->getLocalPoint (&list, juce::Point<int> (h / 2, row * h + h / 2)).toFloat());
    }
};
} // namespace

TEST_F (BrowserStar, AClickChangesTheFlagOnlyUnderThePresetListLock)
{
    constexpr int row = 1;
    auto* preset = processor().getFilteredPresets()[row];
    ASSERT_FALSE (preset->isFavourite);

    std::atomic<bool> held { false };
    bool favouriteWhileHeld = true;
    std::vector<juce::String> banksWhileHeld;
    std::thread host ([&]
    {
        const juce::ScopedLock lock (processor().presetListLock);
        held = true;
        // Far longer than the click takes to reach the flag when it does not wait for the lock.
        juce::Thread::sleep (300);
        favouriteWhileHeld = preset->isFavourite;
        banksWhileHeld = preset->packNames;
    });
    while (! held.load())
        std::this_thread::yield();

    clickStar (row);
    host.join();

    EXPECT_FALSE (favouriteWhileHeld);
    EXPECT_EQ (banksWhileHeld, (std::vector<juce::String> { "ALL", preset->pack->name }));
    EXPECT_TRUE (preset->isFavourite);
}

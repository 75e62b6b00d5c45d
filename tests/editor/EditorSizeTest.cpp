/*
 * Checks how the editor's size is limited, remembered and kept apart from other instances, using
 * the fixture's processor and editor. Dragging the resize corner in a window harness is bounded by
 * the design's scale limits and aspect, and the result is stored in the processor's editorWidth
 * and editorHeight. Reopening restores that size, the selected page and the first editor's UI
 * metrics. An editor of a second processor at another size must not change what either editor
 * draws.
 */
#include <gtest/gtest.h>

#include "support/ImageTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

namespace
{
using namespace editortest;
using namespace testsupport;

using EditorSize = EditorTest;

TEST_F (EditorSize, TheCornerResizesWithinTheLimitsAtTheDesignsAspectAndTheHostCannot)
{
    auto& e = openEditor();
    EXPECT_FALSE (e.isResizable()); // what the host is told
    // The test window keeps the size it opened with: a new one after each drag.
    const auto dragCorner = [this, &e] (juce::Point<float> to)
    {
        closeWindow();
        // Drags from five pixels inside the bottom-right corner, read from the editor's current
        // size, so each drag starts on the corner wherever the last one left it.
        showInWindow().drag ({ static_cast<float> (e.getWidth() - 5), static_cast<float> (e.getHeight() - 5) }, to);
    };
    // Far past the corner the size is capped at maxScale 1.5 of the 850 x 390 design: 1275 x 585.
    dragCorner ({ 3000.0f, 3000.0f });
    EXPECT_EQ (e.getWidth(), 1275);
    EXPECT_EQ (e.getHeight(), 585);

    // Near the origin it is held at minScale 0.8: 680 x 312.
    dragCorner ({ 5.0f, 5.0f });
    EXPECT_EQ (e.getWidth(), 680);
    EXPECT_EQ (e.getHeight(), 312);

    // A wide, short target: the exact size is not checked, only that the aspect stays near 850 /
    // 390 ≈ 2.18 and that the processor stored it.
    dragCorner ({ 1000.0f, 200.0f });
    EXPECT_NEAR (static_cast<double> (e.getWidth()) / e.getHeight(), 850.0 / 390.0, 0.01);
    EXPECT_EQ (processor().editorWidth, static_cast<float> (e.getWidth()));
    EXPECT_EQ (processor().editorHeight, static_cast<float> (e.getHeight()));
}

TEST_F (EditorSize, AReopenedEditorKeepsItsSizeAndPageAndTheMetricsOfTheFirst)
{
    auto& first = openEditor();
    EXPECT_TRUE (processor().hasEditorSize);
    EXPECT_EQ (processor().editorWidth, 850.0f);
    first.setSize (1000, 458);
    first.pageSelected (1);
    // A copy of the first editor's metrics, which the computes below overwrite.
    const auto metrics = UIMetrics::values;
    closeEditor();

    // Another instance's editor overwrites the shared metrics meanwhile; this one's are kept.
    UIMetrics::compute (500.0f, 1, false);
    UIMetrics::compute (metrics.initialHeight, 2, false);

    auto& second = openEditor();
    EXPECT_EQ (second.getWidth(), 1000);
    EXPECT_EQ (second.getHeight(), 458);
    // The initial height is the design's 390 again, not the 500 computed meanwhile, and the
    // current height follows the restored 458.
    EXPECT_FLOAT_EQ (UIMetrics::initialHeight, 390.0f);
    EXPECT_FLOAT_EQ (UIMetrics::currentHeight, 458.0f);
    EXPECT_FALSE (design().mainPage->isVisible());
    EXPECT_TRUE (design().modulationPage->isVisible());
    EXPECT_TRUE (second.pageSelector->buttons[1]->getToggleState());
    EXPECT_FALSE (second.pageSelector->buttons[0]->getToggleState());
}

TEST_F (EditorSize, AReopenedEditorDoesNotRecomputeTheMetrics)
{
    openEditor();
    closeEditor();
    UIMetrics::spacing = 7.0f;
    openEditor();
    EXPECT_EQ (UIMetrics::spacing, 7.0f);
}

TEST_F (EditorSize, TwoEditorsOfDifferentSizesEachDrawAsTheyDoAlone)
{
    // The one at 1275 x 585 belongs to a second instance.
    QuillaroProcessor other;
    other.prepareToPlay (48000.0, 512);
    const auto openLarge = [&other]
    {
        auto large = std::make_unique<Editor> (other, std::make_unique<TestDesign>(), std::make_unique<ContainerBuilder>());
        large->startListening();
        large->setSize (1275, 585);
        return large;
    };

    openEditor();
    // Each editor is drawn alone and then again while the other is open, so any effect of one on
    // the other shows in the pixels.
    const auto smallAlone = snapshot (*editor);
    closeEditor();

    auto large = openLarge();
    const auto largeAlone = snapshot (*large);

    openEditor();
    const auto smallBeside = snapshot (*editor);
    const auto largeBeside = snapshot (*large);

    const auto differingPixels = [] (const juce::Image& a, const juce::Image& b)
    {
        // Returns -1 for images of different sizes, so a size change also fails the checks for
        // zero differences.
        if (a.getBounds() != b.getBounds())
            return -1;
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += pixel (a, x, y) != pixel (b, x, y) ? 1 : 0;
        return n;
    };

    EXPECT_EQ (largeAlone.getWidth(), 1275);
    EXPECT_EQ (differingPixels (smallAlone, smallBeside), 0);
    EXPECT_EQ (differingPixels (largeAlone, largeBeside), 0);
    saveImage (largeBeside, "EditorSize.Large");
    large.reset();
}
} // namespace

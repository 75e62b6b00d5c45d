/*
 * Builds the two wing outlines once, in a shared design space, and paints one wing by stretching
 * its outline to the component's bounds and mirroring the even, left-hand indices. The fill is the
 * wing's base colour with each channel scaled by k = 1 / (2 - cos (sqrt (value))), which stays
 * between 1/3 and 1. The value and highlight are read from the wing's own fields, so whoever owns
 * the wing sets them before it paints.
 */
#include "widgets/firefly/FireflyWing.h"

#include "toolkit/style/UIColours.h"

#include <cmath>

namespace
{
juce::Path makeUpperWing()
{
    juce::Path p;
    p.startNewSubPath (0.0f, 410.6f);
    p.cubicTo (0.0f, 398.2f, 8.1f, 387.3f, 19.9f, 383.8f);
    p.cubicTo (117.5f, 354.4f, 543.5f, 226.5f, 624.5f, 211.7f);
    p.cubicTo (676.9f, 202.1f, 758.4f, 204.4f, 793.2f, 211.7f);
    p.cubicTo (839.3f, 221.4f, 880.7f, 247.3f, 911.1f, 271.5f);
    p.cubicTo (940.1f, 294.6f, 935.8f, 339.8f, 903.2f, 357.4f);
    p.cubicTo (832.4f, 395.5f, 703.0f, 455.4f, 532.5f, 492.8f);
    p.cubicTo (325.4f, 538.3f, 117.7f, 497.8f, 36.1f, 477.7f);
    p.cubicTo (14.9f, 472.5f, 0.0f, 453.5f, 3.2f, 431.6f);
    p.lineTo (0.0f, 410.6f);
    p.closeSubPath();
    return p;
}

juce::Path makeLowerWing()
{
    juce::Path p;
    p.startNewSubPath (3.2f, 547.2f);
    p.cubicTo (1.6f, 531.4f, 16.0f, 518.6f, 31.5f, 522.0f);
    p.cubicTo (55.6f, 527.3f, 114.9f, 539.1f, 154.7f, 546.9f);
    p.cubicTo (180.6f, 552.0f, 206.7f, 555.6f, 233.1f, 557.5f);
    p.lineTo (591.3f, 584.3f);
    p.cubicTo (649.8f, 588.7f, 706.3f, 607.8f, 755.4f, 639.9f);
    p.lineTo (755.4f, 639.9f);
    p.cubicTo (801.0f, 669.7f, 790.7f, 739.2f, 738.4f, 754.5f);
    p.cubicTo (676.4f, 772.6f, 606.7f, 789.7f, 564.8f, 789.7f);
    p.cubicTo (476.2f, 789.7f, 218.8f, 806.4f, 129.2f, 778.2f);
    p.cubicTo (39.6f, 750.0f, 13.5f, 651.5f, 13.5f, 651.5f);
    p.lineTo (3.2f, 547.2f);
    p.closeSubPath();
    return p;
}

bool isUpper (int index) noexcept
{
    return index < 2;
}

juce::uint8 scaledChannel (juce::uint8 channel, float factor) noexcept
{
    // Rounds the scaled channel and clamps it to 0..255 before narrowing, so the cast never wraps.
    return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (static_cast<float> (channel) * factor)));
}
} // namespace

FireflyWing::FireflyWing (int wingIndex) : index (wingIndex)
{
}

FireflyWing::~FireflyWing() = default;

const juce::Path& FireflyWing::getDesignPath (int wingIndex)
{
    // Function-local statics: each outline is built on the first call and then shared by all four
    // wings.
    static const juce::Path upper = makeUpperWing();
    static const juce::Path lower = makeLowerWing();
    // Any index below 2, negatives included, gets the upper outline; every other index gets the
    // lower one.
    return isUpper (wingIndex) ? upper : lower;
}

juce::Colour FireflyWing::getFillColour (int wingIndex, float wingValue, bool highlighted)
{
    const auto base = isUpper (wingIndex) ? (highlighted ? UIColours::green : UIColours::blue) : juce::Colours::white;
    // A negative value has no square root: it shows as 0, the full colour, as does one that is
    // not a finite number.
    const float v = std::isfinite (wingValue) && wingValue > 0.0f ? wingValue : 0.0f;
    // Worked values: 0 gives cos 0 = 1, so k = 1 and full colour; 1 gives k = 1 / (2 - 0.540) ≈
    // 0.685; pi squared (about 9.87) gives cos pi = -1, so k = 1/3. Beyond that the cosine rises
    // again, so 4 pi squared (about 39.5) is back at full colour.
    const float k = 1.0f / (2.0f - std::cos (std::sqrt (v)));
    return juce::Colour (scaledChannel (base.getRed(), k), scaledChannel (base.getGreen(), k),
                         scaledChannel (base.getBlue(), k), base.getAlpha());
}

void FireflyWing::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // A scale of 0.001 maps the 1000-unit design space onto the bounds; the outline is then
    // shifted right by 1.5% of the width.
    auto transform = juce::AffineTransform::scale (w * 0.001f, h * 0.001f).translated (w * 0.015f, 0.0f);
    // The left wings are the right ones mirrored within their own bounds.
    if (index % 2 == 0)
        transform = transform.followedBy (juce::AffineTransform (-1.0f, 0.0f, w, 0.0f, 1.0f, 0.0f));

    // Uses the value and highlight last stored on this wing, not live data.
    g.setColour (getFillColour (index, value, highlight));
    g.fillPath (getDesignPath (index), transform);
}

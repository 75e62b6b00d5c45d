#include "widgets/xy/TimeStopXYControlView.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>

namespace
{
// The millisecond span the vertical position stands for.
constexpr float shortestMs = 50.0f;
constexpr float longestMs = 2000.0f;
constexpr int glyphPoints = 41;

// One edge of the spiral band at turn fraction t (0 at twelve o'clock, turning counter-clockwise
// as t grows): its point and its derivative along t.
struct SpiralEdge
{
    float radiusAtStart;
    float radiusGrowth;  // per turn

    juce::Point<float> at (float t) const
    {
        const float a = -juce::MathConstants<float>::twoPi * t;
        const float r = radiusAtStart + radiusGrowth * t;
        return { centre.x + r * std::sin (a), centre.y - r * std::cos (a) };
    }

    juce::Point<float> slopeAt (float t) const
    {
        const float a = -juce::MathConstants<float>::twoPi * t;
        const float da = -juce::MathConstants<float>::twoPi;
        const float r = radiusAtStart + radiusGrowth * t;
        return { radiusGrowth * std::sin (a) + r * da * std::cos (a), -radiusGrowth * std::cos (a) + r * da * std::sin (a) };
    }

    // Cubic segments from t0 to t1 in equal steps, each matching the edge's slope at its ends.
    void addTo (juce::Path& path, float t0, float t1, int segments) const
    {
        const float step = (t1 - t0) / static_cast<float> (segments);
        for (int i = 0; i < segments; ++i)
        {
            const float a = t0 + step * static_cast<float> (i);
            const float b = a + step;
            const auto c1 = at (a) + slopeAt (a) * (step / 3.0f);
            const auto c2 = at (b) - slopeAt (b) * (step / 3.0f);
            path.cubicTo (c1, c2, at (b));
        }
    }

    static constexpr juce::Point<float> centre { 48.0f, 48.0f };
};
} // namespace

TimeStopXYControlView::TimeStopXYControlView()
{
    showThumb = false;

    timeLabel = std::make_unique<juce::Label>();
    spareLabel = std::make_unique<juce::Label>();
    for (auto* label : { timeLabel.get(), spareLabel.get() })
    {
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType (juce::Justification::centredLeft);
        // Presses on the texts belong to the pad.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
}

TimeStopXYControlView::~TimeStopXYControlView() = default;

void TimeStopXYControlView::update()
{
    const bool due = dirty.exchange (false, std::memory_order_acquire);
    if (due || stopped.load (std::memory_order_relaxed))
    {
        repaint();
        ++frameCount;
    }
}

void TimeStopXYControlView::unbind()
{
    XYControlView::unbind();
    stopHostParameter = nullptr;
}

float TimeStopXYControlView::getStopValue() const noexcept
{
    return currentValue (stopHostParameter);
}

void TimeStopXYControlView::mouseDown (const juce::MouseEvent& e)
{
    if (! beginDrag (e))
        return;

    // Held at 1 for as long as the pad is pressed, within the press's gesture and undo step.
    gestures.begin (stopHostParameter);
    assignParameterValue (stopHostParameter, 1.0f);
}

void TimeStopXYControlView::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging || ! e.mods.isLeftButtonDown())
        return;

    assignParameterValue (stopHostParameter, 0.0f);
    // The point goes home; the pad's parameters keep what the drag gave them.
    positionX.store (0.0f, std::memory_order_relaxed);
    positionY.store (0.0f, std::memory_order_relaxed);
    repaint();
    endDrag();
}

void TimeStopXYControlView::resized()
{
    iconPath.clear();

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    boxHeight = 0.1f * h;
    boxWidth = 0.16f * w;
    boxMargin = 0.015f * w;

    const float H = boxHeight;
    const float W = boxWidth;
    const float L = boxMargin;
    timeLabel->setBounds (0, static_cast<int> (h - 2.0f * H - L), static_cast<int> (2.0f * W), static_cast<int> (H));
    spareLabel->setBounds (0, static_cast<int> (h - H - L), static_cast<int> (2.0f * W), static_cast<int> (H));

    auto font = getEmbeddedFont();
    timeLabel->setFont (font.withHeight (std::max (0.7f * H, 1.0f)));
    spareLabel->setFont (font.withHeight (std::max (0.8f * H, 1.0f)));
}

void TimeStopXYControlView::paint (juce::Graphics& g)
{
    paintPad (g);

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto white = juce::Colours::white;

    if (stopped.load (std::memory_order_relaxed))
    {
        const float alpha = (std::cos (static_cast<float> (frameCount) * 0.4f) + 1.0f) * 0.2f + 0.2f;
        g.setColour (white.withAlpha (alpha));
        g.fillRect (0.0f, 0.0f, w, h);
    }

    const float v = getStopValue();
    const float d = v == 0.0f ? h / 3.6f : h / 3.4f;
    g.setColour (UIColours::accent (white, inactive));
    g.drawEllipse ((w - d) * 0.5f, (h - d) * 0.5f, d, d, 0.1f * d);

    updateTimeLabel (g, v);

    // The icon shows over the share of a turn that revealFraction gives, clockwise from twelve.
    juce::Path pie;
    pie.startNewSubPath (static_cast<float> (getWidth() / 2), static_cast<float> (getHeight() / 2));
    pie.addCentredArc (0.5f * w, 0.5f * h, 0.5f * w, 0.5f * h, 0.0f, 0.0f,
                       revealFraction * juce::MathConstants<float>::twoPi, false);
    pie.closeSubPath();
    g.reduceClipRegion (pie);

    drawIcon (g);
}

void TimeStopXYControlView::updateTimeLabel (juce::Graphics& g, float stopValue)
{
    const float py = juce::jlimit (0.0f, 1.0f, positionY.load (std::memory_order_acquire));
    const juce::String text = stopValue == 0.0f
                                  ? juce::String()
                                  : juce::String (static_cast<int> (py * (longestMs - shortestMs) + shortestMs)) + "ms";
    timeLabel->setText (text, juce::dontSendNotification);

    if (stopValue != 1.0f)
        return;

    // A box with the curve from its top-left to its bottom-right corner: straight in the middle
    // of the pad, bending late towards the left edge and early towards the right.
    const float h = static_cast<float> (getHeight());
    const float H = boxHeight;
    const float W = boxWidth;
    const float L = boxMargin;
    const float k = (2.0f * juce::jlimit (0.0f, 1.0f, positionX.load (std::memory_order_acquire)) - 1.0f) * 4.0f;
    const float e = k > 0.0f ? 1.0f / (1.0f + 0.3f * k) : 1.0f - k;

    juce::Path glyph;
    glyph.startNewSubPath (L, h - L);
    glyph.lineTo (L + W, h - L);
    glyph.lineTo (L + W, h - H - L);
    glyph.lineTo (L, h - H - L);
    glyph.lineTo (L, h - L);
    for (int i = 0; i < glyphPoints; ++i)
    {
        const float t = static_cast<float> (i) / static_cast<float> (glyphPoints - 1);
        glyph.lineTo (L + t * W, h - H - L + H * std::pow (t, e));
    }

    g.setColour (juce::Colours::white);
    g.strokePath (glyph, juce::PathStrokeType (1.5f * UIMetrics::scaled (UIMetrics::lineWidth),
                                               juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void TimeStopXYControlView::drawIcon (juce::Graphics& g)
{
    if (iconPath.isEmpty())
        iconPath = makeSpiralPath();

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (UIColours::accent (colour, inactive));
    g.fillPath (iconPath, juce::AffineTransform::scale (h / 100.0f).translated ((w - h) * 0.5f, 0.0f));
}

juce::Path TimeStopXYControlView::makeSpiralPath()
{
    // A band of one turn that tapers to a point: its inner edge runs counter-clockwise from
    // radius 28 to 36, its outer edge back clockwise from there to radius 44, and a radial step
    // at twelve o'clock closes it.
    constexpr int segmentsPerEdge = 24;
    const SpiralEdge inner { 28.0f, 8.0f };
    const SpiralEdge outer { 44.0f, -8.0f };

    juce::Path path;
    path.startNewSubPath (inner.at (0.0f));
    inner.addTo (path, 0.0f, 1.0f, segmentsPerEdge);
    outer.addTo (path, 1.0f, 0.0f, segmentsPerEdge);
    path.closeSubPath();
    return path;
}

/*
 * Draws the phaser view and turns horizontal drags into writes of the frequency parameter. attach
 * resolves that parameter in the state. mouseDown opens an undo transaction and a host gesture and
 * records the press as a note; mouseDrag writes that note moved by the drag; mouseUp or the next
 * press ends the gesture. paint builds the outline once per size, clips to it, and then draws the
 * grid and the notches, both placed through positionOfNote.
 */
#include "widgets/phaser/PhaserViewContainer.h"

#include "engine/parameters/Parameter.h"
#include "engine/parameters/ValueMappers.h"
#include "toolkit/controls/ParameterRange.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/controls/PressNumber.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>

namespace
{
constexpr juce::uint8 minorLineAlpha = 0x1A;
constexpr juce::uint8 majorLineAlpha = 0x66;
constexpr juce::uint8 centreLineAlpha = 0x1A;
constexpr float semitonesPerWidth = 127.0f;
} // namespace

PhaserViewContainer::PhaserViewContainer (Parameter* parameterToShow, Parameter* frequency, std::string titleToShow)
    : UIContainer (parameterToShow, std::move (titleToShow)), frequencyParameter (frequency)
{
}

PhaserViewContainer::~PhaserViewContainer()
{
    gestures.endAll();
}

void PhaserViewContainer::attach (juce::AudioProcessorValueTreeState& stateToUse)
{
    // Any gesture still open against the previous state ends here. The parameter is cleared before
    // the lookup, so a name the new state lacks leaves it null.
    gestures.endAll();
    dragging = false;
    state = &stateToUse;
    frequencyHostParameter = nullptr;
    if (frequencyParameter != nullptr)
        frequencyHostParameter = stateToUse.getParameter (juce::String (frequencyParameter->name));
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    // Clearing the outline makes the next paint rebuild it at the new size.
    outlinePath.clear();
}

float PhaserViewContainer::positionOfNote (float note) const
{
    // With notes 13 and 138 the range is 125 notes, so note 69 lies at 56 / 125 = 0.448.
    return (note - static_cast<float> (lowestNote)) / static_cast<float> (highestNote - lowestNote);
}

float PhaserViewContainer::xForFrequency (float hz) const
{
    // Converts Hz to a note number, with 440 Hz as 69: 1000 Hz gives 12 * log2 (2.27) + 69, about
    // 83.2.
    const float note = 12.0f * std::log2 (hz / 440.0f) + 69.0f;
    return static_cast<float> (getWidth()) * juce::jlimit (0.0f, 1.0f, positionOfNote (note));
}

//==============================================================================
void PhaserViewContainer::mouseDown (const juce::MouseEvent& e)
{
    // Right presses ask for the value-entry overlay, as on every control.
    if (e.mods.isRightButtonDown())
    {
        UIContainer::mouseDown (e);
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    // A press on the container's own area arrives twice (the container listens to itself).
    const int press = currentPressNumber();
    if (dragging && press == pressNumber)
        return;

    // Ends any gesture left open by a drag that never got its release, before a new one begins.
    gestures.endAll();
    dragging = false;
    if (state == nullptr || frequencyHostParameter == nullptr)
        return;

    beginNewUndoTransaction (state);
    gestures.begin (frequencyHostParameter);
    dragging = true;
    pressNumber = press;
    pressPoint = e.getEventRelativeTo (this).getPosition();
    // -1500 for a frequency at or below 0.
    startNote = frequencyToNote (currentValue (frequencyHostParameter));
}

void PhaserViewContainer::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! e.mods.isLeftButtonDown() || getWidth() <= 0)
        return;

    // Vertical movement does nothing; an unchanged frequency is not written again.
    const int x = e.getEventRelativeTo (this).x;
    // Example: on a view 254 px wide, a drag of 24 px to the right adds 24 / 254 * 127 = 12
    // semitones to the note taken at the press.
    const float note = startNote + static_cast<float> (x - pressPoint.x) / static_cast<float> (getWidth()) * semitonesPerWidth;
    assignParameterValue (frequencyHostParameter, noteToFrequency (note));
}

void PhaserViewContainer::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (! dragging || ! e.mods.isLeftButtonDown())
        return;

    dragging = false;
    gestures.endAll();
}

//==============================================================================
void PhaserViewContainer::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);

    // The outline is built on the first paint after construction or a resize, then reused.
    if (outlinePath.isEmpty())
    {
        // Top and bottom edges bow inwards.
        const auto fw = static_cast<float> (w);
        const auto fh = static_cast<float> (h);
        outlinePath.startNewSubPath (1.0f, 1.0f);
        outlinePath.lineTo (1.0f, fh - 1.0f);
        // The bottom edge's control point sits at two thirds of the height and the top edge's at
        // one third, so each edge bows towards the middle.
        outlinePath.quadraticTo (static_cast<float> (w / 2), static_cast<float> (2 * h / 3), fw - 1.0f, fh - 1.0f);
        outlinePath.lineTo (fw - 1.0f, 1.0f);
        outlinePath.quadraticTo (static_cast<float> (w / 2), static_cast<float> (h / 3), 1.0f, 1.0f);
    }

    // Restores the clip when paint returns.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (outlinePath);

    drawFrequencyGrid (g, lw);
    drawLiveResponse (g);

    // Only the inner half shows, inside the clip.
    g.setColour (juce::Colours::white);
    g.strokePath (outlinePath, juce::PathStrokeType (3.0f * lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void PhaserViewContainer::drawFrequencyGrid (juce::Graphics& g, float lw) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const juce::PathStrokeType stroke (lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    auto strokeLines = [&] (const std::vector<int>& frequencies, juce::uint8 alpha)
    {
        juce::Path lines;
        for (const int f : frequencies)
        {
            const float x = xForFrequency (static_cast<float> (f));
            if (! std::isfinite (x))
                continue;
            lines.startNewSubPath (x, 0.0f);
            lines.lineTo (x, h);
        }
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.strokePath (lines, stroke);
    };
    // Minor lines are drawn first so the brighter major lines lie on top of them.
    strokeLines (minorFrequencies, minorLineAlpha);
    strokeLines (majorFrequencies, majorLineAlpha);

    juce::Path centreLine;
    const auto middle = static_cast<float> (getHeight() / 2);
    centreLine.startNewSubPath (0.0f, middle);
    centreLine.lineTo (w, middle);
    g.setColour (juce::Colours::white.withAlpha (centreLineAlpha));
    g.strokePath (centreLine, juce::PathStrokeType (lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PhaserViewContainer::drawLiveResponse (juce::Graphics& g) const
{
    if (centreNotes == nullptr || levels == nullptr || notchCount <= 0)
        return;

    const auto w = static_cast<float> (getWidth());
    const int half = getHeight() / 2;

    juce::ColourGradient fill (UIColours::red.withAlpha (responseAlpha), 0.0f, 0.0f,
                               UIColours::purple.withAlpha (responseAlpha), w, 0.0f, false);
    fill.addColour (0.2, UIColours::blue.withAlpha (responseAlpha));
    fill.addColour (0.4, UIColours::green.withAlpha (responseAlpha));
    fill.addColour (0.6, UIColours::yellow.withAlpha (responseAlpha));
    fill.addColour (0.8, UIColours::orange.withAlpha (responseAlpha));

    // A notchWidth of 4 on a 500 px view gives a half width of 4 * 0.5 * 500 * 0.0022 = 2.2 px.
    const float halfWidth = notchWidth * 0.5f * w * 0.0022f;
    const float count = static_cast<float> (notchCount);
    juce::Path notches;
    for (int k = 0; k < 2; ++k)
    {
        const float centre = centreNotes[k].load (std::memory_order_relaxed);
        // Level 24 gives a spread of 1. Each 25 above that multiplies the spread by 10, which
        // draws the notches 10 times closer to the centre note.
        const float spread = std::pow (10.0f, (levels[k].load (std::memory_order_relaxed) - 24.0f) * 0.05f * 0.8f);
        for (int i = 0; i < notchCount; ++i)
        {
            // t spaces the notches evenly and symmetrically inside -1..1 without reaching either
            // end, so atanh stays finite. Four notches give -0.75, -0.25, 0.25 and 0.75; one notch
            // gives 0. At spread 1, t = 0.75 places its notch 1.3 * atanh (0.75), about 1.26
            // notes, below the centre.
            const float t = 2.0f * (static_cast<float> (i) - (count - 1.0f) * 0.5f) / count;
            const float p = positionOfNote (centre - std::atanh (t) * 1.3f / spread);
            // Outside the note range, and for data that gives no place at all, nothing is drawn.
            if (! (p >= 0.0f && p <= 1.0f))
                continue;

            const float x = w * p;
            // Channel k fills its own half of the height: channel 0 from the top, channel 1 from
            // the middle.
            notches.addRectangle (x - halfWidth, static_cast<float> (k * half), 2.0f * halfWidth, static_cast<float> (half));
        }
    }

    g.setGradientFill (fill);
    g.fillPath (notches);
}

/*
 * Paints flat text buttons and toggle buttons in the accent look, and can draw a toggle's text as
 * a small stroked icon instead. Text buttons fill their whole area and put black text in a centred
 * band through drawCentredText. Toggles pick a box (the whole component or a centred square), fill
 * it when on, and when off may gradient-fill and outline it; the text then uses whatever colour or
 * fill those steps left current, while an icon is always white. createIconPath looks a name up in
 * the icons table and runs that entry's builder over an IconFrame made from the box size.
 */
#include "toolkit/looks/ButtonLookAndFeel.h"

#include "toolkit/style/UIMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
// Draws text centred on the vertical middle of an area of the given width and height, in a band
// as tall as the font (at least a tenth of the height), on at most two lines, squeezed to fit.
void drawCentredText (juce::Graphics& g, const juce::String& text, const juce::Font& font, int width, int height)
{
    // The band is as tall as the font unless the font is under a tenth of the height. Example:
    // height 40 with a 14 px font gives a band 14 tall from y 13, and a 2 px font gives a band 4
    // tall from y 18.
    const double fh = std::max (static_cast<double> (font.getHeight()), 0.1 * height);
    g.setFont (font);
    g.drawFittedText (text,
                      juce::Rectangle<int> (0, static_cast<int> (height * 0.5 - fh * 0.5), width, static_cast<int> (fh)),
                      juce::Justification::centred, 2, 0.0f);
}

// The icon frame: x0..x1 across, yB (bottom) to yT (top); dy is negative (up).
struct IconFrame
{
    // Example: a 100 x 40 box gives x0 15, x1 85, dx 70, yB 30, yT 10, yC 20 and dy -20, so adding
    // a positive fraction of dy moves a point up.
    IconFrame (float boxWidth, float boxHeight)
        : x0 (0.15 * boxWidth), x1 (0.85 * boxWidth), dx (x1 - x0),
          yB (0.75 * boxHeight), yT (0.25 * boxHeight), yC (0.5 * boxHeight), dy (yT - yB)
    {
    }

    const double x0, x1, dx, yB, yT, yC, dy;
};

// Coordinates are formed in double precision and stored as float.
void start (juce::Path& p, double x, double y) { p.startNewSubPath (static_cast<float> (x), static_cast<float> (y)); }
void line (juce::Path& p, double x, double y) { p.lineTo (static_cast<float> (x), static_cast<float> (y)); }
void cubic (juce::Path& p, double x1, double y1, double x2, double y2, double x3, double y3)
{
    p.cubicTo (static_cast<float> (x1), static_cast<float> (y1), static_cast<float> (x2), static_cast<float> (y2),
               static_cast<float> (x3), static_cast<float> (y3));
}

// After the start, there is one point for each i from 0 to 199, so the last point lands one step
// before x1. Because yC + 0.5 dy equals yT, the crests reach yT and the troughs reach yB.
void sine (juce::Path& p, const IconFrame& f)
{
    start (p, f.x0, f.yC);
    for (int i = 0; i < 200; ++i)
        line (p, f.x0 + i * f.dx / 200, f.yC + std::sin (i / 200.0 / 0.15707963268) * f.dy * 0.5);
}

void triangle (juce::Path& p, const IconFrame& f)
{
    start (p, f.x0, f.yC);
    line (p, f.x0 + 0.25 * f.dx, f.yT);
    line (p, f.x0 + 0.75 * f.dx, f.yB);
    line (p, f.x1, f.yC);
}

void saw (juce::Path& p, const IconFrame& f)
{
    start (p, f.x0, f.yB);
    line (p, f.x1, f.yT);
    line (p, f.x1, f.yB);
}

void inverseSaw (juce::Path& p, const IconFrame& f)
{
    start (p, f.x0, f.yT);
    line (p, f.x1, f.yB);
    line (p, f.x1, f.yT);
}

void squareWave (juce::Path& p, const IconFrame& f)
{
    start (p, f.x0, f.yC);
    line (p, f.x0, f.yT);
    line (p, f.x0 + 0.5 * f.dx, f.yT);
    line (p, f.x0 + 0.5 * f.dx, f.yB);
    line (p, f.x1, f.yB);
    line (p, f.x1, f.yC);
}

// Six held levels; the step ends and heights are whole pixels.
void randomSteps (juce::Path& p, const IconFrame& f)
{
    // Each level counts thousandths of dy above the bottom. All are under 1000, so every step
    // stays inside the frame. Example in the 100 x 40 frame: level 400 gives int (-20 * 400 /
    // 1000) = -8, so y is 22, and step 0 runs from x 15 to int (26.67) = 26.
    static constexpr int levels[] = { 400, 753, 104, 333, 912, 543 };
    start (p, f.x0, f.yC);
    for (int i = 0; i < 6; ++i)
    {
        const int xa = static_cast<int> (f.x0 + i * f.dx / 6);
        const int xb = static_cast<int> (f.x0 + (i + 1) * f.dx / 6);
        const double y = f.yB + static_cast<int> (static_cast<int> (f.dy) * levels[i] / 1000.0);
        line (p, xa, y);
        line (p, xb, y);
    }
}

void lowpass (juce::Path& p, const IconFrame& f)
{
    // The line stays flat at three quarters up until 0.4 of the width. The second control point,
    // at 1.5 dy, lies above yT, so the curve humps above the flat level before it falls to the
    // bottom at x1.
    const double yL = f.yB + 0.75 * f.dy;
    start (p, f.x0, yL);
    line (p, f.x0 + 0.4 * f.dx, yL);
    cubic (p, f.x0 + 0.69 * f.dx, yL, f.x0 + 0.7 * f.dx, f.yB + 1.5 * f.dy, f.x1, f.yB);
}

void hipass (juce::Path& p, const IconFrame& f)
{
    const double yH = f.yB + 0.75 * f.dy;
    start (p, f.x0, f.yB);
    cubic (p, f.x0 + 0.3 * f.dx, f.yB + 1.5 * f.dy, f.x0 + 0.29 * f.dx, yH, f.x0 + 0.6 * f.dx, yH);
    line (p, f.x1, yH);
}

void bandpass (juce::Path& p, const IconFrame& f)
{
    // Both control points sit at 1.15 dy, so the peak at t = 0.5 reaches 0.75 x 1.15 = 0.8625 of
    // the height above yB, just under yT.
    start (p, f.x0, f.yB);
    line (p, f.x0 + 0.25 * f.dx, f.yB);
    cubic (p, f.x0 + 0.5 * f.dx, f.yB + 1.15 * f.dy, f.x0 + 0.5 * f.dx, f.yB + 1.15 * f.dy, f.x0 + 0.75 * f.dx, f.yB);
    line (p, f.x1, f.yB);
}

void notch (juce::Path& p, const IconFrame& f)
{
    // The control points lie below the bottom, yet the dip's lowest point is 0.25 x 0.75 + 0.75 x
    // (-0.15) = 0.075 of the height above yB, so it stays inside the frame.
    const double yN = f.yB + 0.75 * f.dy;
    start (p, f.x0, yN);
    line (p, f.x0 + 0.35 * f.dx, yN);
    cubic (p, f.x0 + 0.5 * f.dx, f.yB - 0.15 * f.dy, f.x0 + 0.5 * f.dx, f.yB - 0.15 * f.dy, f.x0 + 0.65 * f.dx, yN);
    line (p, f.x1, yN);
}

void lowshelf (juce::Path& p, const IconFrame& f)
{
    const double yS = f.yB + 0.35 * f.dy;
    const double yU = f.yB + 0.75 * f.dy;
    start (p, f.x0, yS);
    line (p, f.x0 + 0.25 * f.dx, yS);
    cubic (p, f.x0 + 0.5 * f.dx, yS, f.x0 + 0.5 * f.dx, yU, f.x0 + 0.75 * f.dx, yU);
    line (p, f.x1, yU);
}

// The ramps: a line along the top with a dip between; xs are the dip's four corners.
void ramp (juce::Path& p, const IconFrame& f, double a, double b, double c, double d)
{
    start (p, f.x0, f.yT);
    line (p, f.x0 + a * f.dx, f.yT);
    line (p, f.x0 + b * f.dx, f.yB);
    line (p, f.x0 + c * f.dx, f.yB);
    line (p, f.x0 + d * f.dx, f.yT);
    line (p, f.x1, f.yT);
}

// With a = b and c = d the walls are vertical, which gives a square dip from 0.2 to 0.8; the other
// three slope one wall or both.
void stop (juce::Path& p, const IconFrame& f) { ramp (p, f, 0.2, 0.2, 0.8, 0.8); }
void rampUpAndDown (juce::Path& p, const IconFrame& f) { ramp (p, f, 0.2, 0.4, 0.6, 0.8); }
void rampDown (juce::Path& p, const IconFrame& f) { ramp (p, f, 0.2, 0.5, 0.8, 0.8); }
void rampUp (juce::Path& p, const IconFrame& f) { ramp (p, f, 0.2, 0.2, 0.5, 0.8); }

struct IconEntry
{
    const char* name;
    void (*build) (juce::Path&, const IconFrame&);
};

// Searched in this order; the first exact match wins.
constexpr IconEntry icons[] = {
    { "sin", sine },
    { "tri", triangle },
    { "saw", saw },
    { "isaw", inverseSaw },
    { "sqr", squareWave },
    { "rand", randomSteps },
    { "lowpass", lowpass },
    { "hipass", hipass },
    { "bandpass", bandpass },
    { "notch", notch },
    { "lowshelf", lowshelf },
    { "stop", stop },
    { "rampUpAndDown", rampUpAndDown },
    { "rampDown", rampDown },
    { "rampUp", rampUp },
};
} // namespace

ButtonLookAndFeel::ButtonLookAndFeel() = default;
ButtonLookAndFeel::~ButtonLookAndFeel() = default;

// The order matters. Hover brightens the colour, pressing then replaces it with white, and the
// inactive alpha comes last, so even the pressed white is dimmed. The fill covers the whole
// component whatever the button's shape.
void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button&, const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto c = backgroundColour;
    if (shouldDrawButtonAsHighlighted)
        c = c.brighter (0.4f);
    if (shouldDrawButtonAsDown)
        c = juce::Colours::white;
    if (inactive)
        c = UIColours::withInactiveAlpha (c);

    g.fillAll (c);
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    auto font = UIMetrics::getFont();
    if (fitFontToButton)
        font.setHeight (static_cast<float> (buttonHeight) * 0.9f);
    return font;
}

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setColour (juce::Colours::black);
    drawCentredText (g, button.getButtonText(), font, button.getWidth(), button.getHeight());
}

void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const bool on = button.getToggleState();
    const int w = button.getWidth();
    const int h = button.getHeight();

    // Custom colours use [2] when on and [3] when off, otherwise the common colour is used; either
    // one goes through UIColours::accent with the inactive flag.
    g.setColour (UIColours::accent (useCustomColours ? colours[on ? 2 : 3] : colour, inactive));

    // Example: a 60 x 40 toggle with square set gets a 40 x 40 box at (10, 0); without square the
    // box is the whole 60 x 40.
    const float bw = square ? static_cast<float> (std::min (w, h)) : static_cast<float> (w);
    const float bh = square ? static_cast<float> (std::min (w, h)) : static_cast<float> (h);
    const juce::Rectangle<float> box ((static_cast<float> (w) - bw) * 0.5f, (static_cast<float> (h) - bh) * 0.5f, bw, bh);

    if (on)
    {
        g.fillRect (box);
        g.setColour (useCustomColours ? colours[0] : juce::Colours::black);
    }
    else
    {
        if (gradient)
        {
            // The gradient uses colours[3] even when useCustomColours is off. The top colour is
            // the base's channels scaled by 0.4, both ends have alpha 0x33, and the gradient runs
            // over the full component height.
            const auto base = colours[3];
            const auto top = juce::Colour (static_cast<juce::uint8> (base.getRed() * 0.4f),
                                           static_cast<juce::uint8> (base.getGreen() * 0.4f),
                                           static_cast<juce::uint8> (base.getBlue() * 0.4f),
                                           static_cast<juce::uint8> (0x33));
            g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, base.withAlpha (static_cast<juce::uint8> (0x33)),
                                                               static_cast<float> (h)));
            g.fillRect (box);
        }

        // Outline and (without custom colours) text use whatever fill is current.
        if (outline)
            g.drawRect (box, UIMetrics::getHalfLineWidth());

        if (useCustomColours)
            g.setColour (colours[1]);
    }

    // The path is built for the box's width and height and stroked with mitered joins and butt
    // ends at the UIMetrics line width. Returning here skips the text.
    if (iconMode)
    {
        g.setColour (juce::Colours::white);
        g.strokePath (createIconPath (button.getButtonText(), bw, bh),
                      juce::PathStrokeType (UIMetrics::getLineWidth(), juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt));
        return;
    }

    auto text = button.getButtonText();
    if (text.isEmpty())
        text = on ? onText : offText;

    auto font = UIMetrics::getFont();
    // A 30 px toggle gets an 18 px font, while text buttons use 0.9 of the height.
    if (fitFontToButton)
        font.setHeight (static_cast<float> (h) * 0.6f);

    drawCentredText (g, text, font, w, h);
}

// The name is compared with each entry in table order. If nothing matches, the path stays empty.
// The IconFrame temporary lives until build returns.
juce::Path ButtonLookAndFeel::createIconPath (const juce::String& name, float boxWidth, float boxHeight)
{
    juce::Path path;
    for (const auto& icon : icons)
    {
        if (name == icon.name)
        {
            icon.build (path, IconFrame (boxWidth, boxHeight));
            break;
        }
    }
    return path;
}

#include "toolkit/icons/IconPath.h"

namespace
{
// A new sub-path through points given as fractions of the box's width and height.
void addLines (juce::Path& p, float w, float h, std::initializer_list<juce::Point<float>> fractions)
{
    bool first = true;
    for (const auto& f : fractions)
    {
        if (first)
            p.startNewSubPath (f.x * w, f.y * h);
        else
            p.lineTo (f.x * w, f.y * h);
        first = false;
    }
}
} // namespace

juce::Path DicePath::getPath (float, float, float w, float h) const
{
    const float s = 0.64f * h;
    juce::Path p;
    p.addRoundedRectangle ((w - s) / 2.0f, (h - s) / 2.0f, s, s, 0.1f * s);

    // Each pip starts at its centre and continues with a full circle around it.
    const float r = 0.02f * h;
    const float o = 0.25f * s;
    const float cx = 0.5f * w;
    const float cy = 0.5f * h;
    const juce::Point<float> pips[] = { { cx, cy }, { cx - o, cy - o }, { cx - o, cy + o }, { cx + o, cy - o }, { cx + o, cy + o } };
    for (const auto& pip : pips)
    {
        p.startNewSubPath (pip);
        p.addCentredArc (pip.x, pip.y, r, r, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    }
    return p;
}

juce::Path UndoPath::getPath (float, float, float w, float h) const
{
    const float s = 0.4f * h;
    const float cx = 0.5f * w;
    const float cy = 0.5f * h;
    const float left = cx - s / 2.0f;
    const float top = cy - s / 2.0f;
    const float a = 0.3f * s;

    juce::Path p;
    p.startNewSubPath (left, top);
    p.lineTo (left + a, top - a / 2.0f);
    p.lineTo (left + a, top + a / 2.0f);
    p.closeSubPath();

    // Along the top, round the right half of the circle, then back towards the left.
    p.startNewSubPath (left, top);
    p.lineTo (cx, top);
    p.addCentredArc (cx, cy, s / 2.0f, s / 2.0f, 0.0f, 0.0f, juce::MathConstants<float>::pi, false);
    p.lineTo (left + a / 2.0f, cy + s / 2.0f);
    return p;
}

juce::Path StarPath::getPath (float, float, float, float h) const
{
    juce::Path p;
    p.addStar ({ 0.5f * h, 0.5f * h }, 5, 0.15f * h, 0.35f * h, 0.0f);
    return p;
}

juce::Path WebUrlPath::getPath (float, float, float w, float h) const
{
    juce::Path p;
    // The box, open at the top right.
    addLines (p, w, h, { { 0.5f, 0.15f }, { 0.15f, 0.15f }, { 0.15f, 0.85f }, { 0.85f, 0.85f }, { 0.85f, 0.5f } });
    // The arrow, its head's ends 2.5 times the box's margin in from the corner.
    addLines (p, w, h, { { 0.5f, 0.5f }, { 0.85f, 0.15f }, { 0.625f, 0.15f }, { 0.85f, 0.15f }, { 0.85f, 0.375f } });
    return p;
}

juce::Path PresetPackPath::getPath (float, float, float w, float h) const
{
    juce::Path p;
    addLines (p, w, h, { { 0.18f, 0.25f }, { 0.18f, 0.75f }, { 0.82f, 0.75f }, { 0.82f, 0.33f }, { 0.5f, 0.33f }, { 0.5f, 0.25f } });
    p.closeSubPath();
    return p;
}

/*
 * Sets the three flags that make the plain pad the latched one.
 */
#include "widgets/xy/XYMidiView.h"

XYMidiView::XYMidiView()
{
    latched = true;
    drawOnlyWhileDragging = false;
    tintBackground = false;
}

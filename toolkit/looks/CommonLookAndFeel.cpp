/*
 * Every control look-and-feel starts with the embedded font as its default.
 */
#include "toolkit/looks/CommonLookAndFeel.h"

#include "toolkit/style/EmbeddedFonts.h"

CommonLookAndFeel::CommonLookAndFeel()
{
    useEmbeddedFontAsDefault (*this);
}

CommonLookAndFeel::~CommonLookAndFeel() = default;

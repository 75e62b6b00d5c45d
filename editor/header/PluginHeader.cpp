/*
 * Builds every header control once in the constructor and wires each to a closure that checks the
 * delegate at click time. resized lays the controls out from the scaled spacing and the header's
 * height. The preset-name button shows presetName, starred while the processor's preset is
 * modified; selectPreset, setPresetName and saveAsConfirmed change that name. Every
 * PresetBrowserDelegate callback is forwarded to the delegate, and the callbacks that need the
 * processor's current or selected preset read it under the processor's preset lock.
 */
#include "editor/header/PluginHeader.h"

#include "ProductInfo.h"
#include "toolkit/controls/ClickOnly.h"
#include "toolkit/icons/IconPath.h"
#include "toolkit/style/UIColours.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>

namespace
{
// Side of the square images the icon paths are drawn into, and the width about which the undo path
// is mirrored.
constexpr float iconSize = 100.0f;

// Normal, over and down: the same image, dimmed a little when hovered and more when pressed.
void setButtonImage (juce::ImageButton& button, const juce::Image& image, bool resizeToImage)
{
    // The two true flags rescale the images with the button and keep their proportions.
    // resizeToImage makes the button the image's size until resized sets its bounds. The trailing
    // 0 is the alpha threshold for hits, so transparent pixels are clickable too.
    button.setImages (resizeToImage, true, true,
                      image, 1.0f, juce::Colours::transparentBlack,
                      image, 0.9f, juce::Colours::transparentBlack,
                      image, 0.6f, juce::Colours::transparentBlack,
                      0.0f);
}
} // namespace

// The buttons and the preset bar are all made in the initialiser list. Only the two logo drawables
// may stay null after construction.
PluginHeader::PluginHeader (const juce::XmlElement* productLogoDocument, juce::Image designHeaderImage,
                            juce::Image aboutImage, const juce::XmlElement* companyLogoDocument,
                            std::vector<juce::String> categories, bool hasPresetPacks)
    : productImageButton (std::make_unique<juce::ImageButton>()),
      productLogoButton (std::make_unique<juce::DrawableButton> ("APP", juce::DrawableButton::ImageStretched)),
      companyLogoButton (std::make_unique<juce::DrawableButton> ("ORVANE", juce::DrawableButton::ImageStretched)),
      productNameButton (std::make_unique<juce::TextButton>()),
      randomizeButton (std::make_unique<juce::ImageButton>()),
      undoButton (std::make_unique<juce::ImageButton>()),
      redoButton (std::make_unique<juce::ImageButton>()),
      presetBar (std::make_unique<juce::Component>()),
      presetNameButton (std::make_unique<juce::TextButton>()),
      previousButton (std::make_unique<juce::ArrowButton> ("previous", 0.5f, juce::Colours::white)),
      nextButton (std::make_unique<juce::ArrowButton> ("next", 0.0f, juce::Colours::white))
{
    // Without assertions, a null maker's logo only leaves companyLogoButton without an image.
    jassert (companyLogoDocument != nullptr);

    // The product logo: the drawable when the design has one, else the header image.
    if (companyLogoDocument != nullptr)
        companyLogo = juce::Drawable::createFromSVG (*companyLogoDocument);

    if (productLogoDocument != nullptr)
        productLogo = juce::Drawable::createFromSVG (*productLogoDocument);

    // productLogo decides which logo control is used, here and in getProductLogoControl; the
    // unused button is never added as a child.
    if (productLogo != nullptr)
    {
        productLogoButton->setImages (productLogo.get());
    }
    else
    {
        // headerImage keeps its copy only on this branch; with a drawable logo it stays empty.
        headerImage = designHeaderImage;
        setButtonImage (*productImageButton, headerImage, false);
    }
    addAndMakeVisible (getProductLogoControl());

    if (companyLogo != nullptr)
        companyLogoButton->setImages (companyLogo.get());

    // The redo arrow is the undo arrow mirrored about the icon's vertical centre line.
    const auto undoPath = UndoPath().getPath (0.0f, 0.0f, iconSize, iconSize);
    // The stroke is 100 / 30 × 1.0 ≈ 3.3 px for the dice and 5 px for the arrows with their 1.5
    // factor, before the buttons scale the images.
    setButtonImage (*randomizeButton, createIconImage (DicePath().getPath (0.0f, 0.0f, iconSize, iconSize), iconSize, 1.0f), true);
    setButtonImage (*undoButton, createIconImage (undoPath, iconSize, 1.5f), true);
    auto redoPath = undoPath;
    // The matrix maps x to 100 − x and leaves y unchanged, so a point at x = 20 lands at x = 80.
    redoPath.applyTransform (juce::AffineTransform (-1.0f, 0.0f, iconSize, 0.0f, 1.0f, 0.0f));
    setButtonImage (*redoButton, createIconImage (redoPath, iconSize, 1.5f), true);

    // Both logo controls are listed, whichever one is shown.
    juce::Component* const clickOnly[] = { productImageButton.get(), productLogoButton.get(), companyLogoButton.get(),
                                           productNameButton.get(), randomizeButton.get(), undoButton.get(), redoButton.get(),
                                           presetNameButton.get(), previousButton.get(), nextButton.get() };
    for (auto* button : clickOnly)
        makeClickOnly (*button);

    addAndMakeVisible (*productNameButton);
    addAndMakeVisible (*companyLogoButton);
    addAndMakeVisible (*randomizeButton);
    addAndMakeVisible (*undoButton);
    addAndMakeVisible (*redoButton);
    undoButton->setEnabled (false);
    redoButton->setEnabled (false);
    // The arrows and the name button are children of presetBar, so resized gives them bounds in
    // the bar's coordinates.
    addAndMakeVisible (*presetBar);
    presetBar->addAndMakeVisible (*previousButton);
    presetBar->addAndMakeVisible (*presetNameButton);
    presetBar->addAndMakeVisible (*nextButton);

    // The browser reports to this header, which forwards each report to delegate.
    presetBrowser = std::make_unique<PresetBrowser> (std::move (categories), hasPresetPacks);
    presetBrowser->delegate = this;
    // The about panel gets the same product logo document and makes its own drawable from it.
    aboutOverlay = std::make_unique<AboutOverlay> (productLogoDocument, aboutImage);

    // Both text buttons point at the member lookAndFeel, which is why the destructor detaches
    // them.
    productNameButton->setLookAndFeel (&lookAndFeel);
    productNameButton->setButtonText (juce::String (ProductInfo::name) + "  v" + ProductInfo::version);
    productNameButton->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    productNameButton->setColour (juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    productNameButton->setColour (juce::TextButton::buttonOnColourId, UIColours::background);

    presetNameButton->setLookAndFeel (&lookAndFeel);
    presetNameButton->setColour (juce::TextButton::buttonColourId, UIColours::background);
    presetNameButton->setColour (juce::TextButton::textColourOnId, UIColours::grey);
    presetNameButton->setColour (juce::TextButton::buttonOnColourId, UIColours::background);
    // The button shows this name until selectPreset or setPresetName replaces it.
    presetName = "DEFAULT";
    presetNameButton->setButtonText (presetName);

    // Every button does nothing while there is no delegate.
    const auto report = [this] (void (PluginHeaderDelegate::*action)()) {
        // delegate is read when the button is clicked, not when the closure is made, so a delegate
        // set after construction is used.
        return [this, action] {
            if (delegate != nullptr)
                (delegate->*action)();
        };
    };
    previousButton->onClick = report (&PluginHeaderDelegate::loadPreviousPreset);
    nextButton->onClick = report (&PluginHeaderDelegate::loadNextPreset);
    randomizeButton->onClick = report (&PluginHeaderDelegate::randomizeParameters);
    undoButton->onClick = report (&PluginHeaderDelegate::undo);
    redoButton->onClick = report (&PluginHeaderDelegate::redo);

    presetNameButton->onClick = [this] {
        if (delegate == nullptr)
            return;
        // Showing the browser hides the about panel first, so these buttons never leave both open.
        // presetBrowserOpened is sent only on opening, not on closing.
        aboutOverlay->setVisible (false);
        const bool wasHidden = ! presetBrowser->isVisible();
        presetBrowser->setVisible (wasHidden);
        if (wasHidden)
            delegate->presetBrowserOpened();
    };
    const auto toggleAbout = [this] {
        if (delegate == nullptr)
            return;
        // This mirrors the preset-name handler: the browser is hidden whatever the about panel's
        // new state.
        presetBrowser->setVisible (false);
        aboutOverlay->setVisible (! aboutOverlay->isVisible());
    };
    productImageButton->onClick = toggleAbout;
    productLogoButton->onClick = toggleAbout;
    productNameButton->onClick = toggleAbout;
    // Opening the website also waits for a delegate, although it calls none.
    companyLogoButton->onClick = [this] {
        if (delegate != nullptr)
            openCompanyWebsite();
    };
}

PluginHeader::~PluginHeader()
{
    // lookAndFeel is declared after these two buttons, so it is destroyed before them. Detaching
    // them here keeps them from pointing at a destroyed look-and-feel.
    productNameButton->setLookAndFeel (nullptr);
    presetNameButton->setLookAndFeel (nullptr);

    // The browser and about panel are declared first and would otherwise be destroyed last.
    // Resetting them here destroys them first, while every button and the look-and-feel still
    // exist.
    aboutOverlay.reset();
    presetBrowser.reset();
}

juce::Button& PluginHeader::getProductLogoControl() const noexcept
{
    // The test uses the drawable, so it matches the choice the constructor made.
    if (productLogo != nullptr)
        return *productLogoButton;
    return *productImageButton;
}

juce::Image PluginHeader::createIconImage (const juce::Path& path, float size, float strokeFactor)
{
    // The true clears the image to transparent before stroking. size is truncated, so 100.0 gives
    // a 100 × 100 image.
    juce::Image image (juce::Image::ARGB, static_cast<int> (size), static_cast<int> (size), true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (size / 30.0f * strokeFactor, juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::butt));
    return image;
}

//==============================================================================
Preset* PluginHeader::currentPresetOfProcessor() const
{
    // Without a processor there is no preset to report.
    if (processor == nullptr)
        return nullptr;
    const juce::ScopedLock lock (processor->presetListLock);
    return processor->currentPreset;
}

Preset* PluginHeader::selectedPresetOfProcessor() const
{
    if (processor == nullptr)
        return nullptr;
    const juce::ScopedLock lock (processor->presetListLock);
    return processor->selectedPreset;
}

void PluginHeader::setPresetList (std::vector<Preset*> presets)
{
    // The browser gets the list before it is moved into presetList; in the other order it would
    // receive a moved-from vector.
    presetBrowser->setPresets (presets);
    presetList = std::move (presets);
}

void PluginHeader::selectPreset (int index)
{
    // The browser gets the row and the selected record, while the name button follows the current
    // preset, which may be a different record. Without a current preset, the shown name is left as
    // it was.
    presetBrowser->selectPreset (index, selectedPresetOfProcessor());

    if (auto* current = currentPresetOfProcessor())
    {
        presetName = current->name;
        updatePresetNameButton();
    }
}

void PluginHeader::setPresetName (const juce::String& name)
{
    presetName = name;
    updatePresetNameButton();
}

void PluginHeader::updatePresetNameButton()
{
    // With no processor the name is never starred. For example, presetName "Pad" with
    // presetModified set shows "*Pad".
    const bool modified = processor != nullptr && processor->presetModified.load();
    presetNameButton->setButtonText (modified ? "*" + presetName : presetName);
}

void PluginHeader::openCompanyWebsite()
{
    juce::URL (ProductInfo::webAddress).launchInDefaultBrowser();
}

//==============================================================================
void PluginHeader::resized()
{
    const auto trunc = [] (float v) { return static_cast<int> (v); };

    // mx = s sideways and my = 2s vertically, and W and H are the inner size, clamped at 0. With s
    // = 5 and an 800 × 60 header: mx = 5, my = 10, W = 790, H = 40, and every control starts at y
    // = 10.
    const float s = UIMetrics::scaled (UIMetrics::spacing);
    const int mx = trunc (s);
    const int my = trunc (2.0f * s);
    const int W = std::max (0, getWidth() - 2 * mx);
    const int H = std::max (0, getHeight() - 2 * my);
    const int y0 = my;

    // Both logos are H-square. In the example the product logo starts 2s + mx = 15 in, and the
    // maker's logo starts at W − H − mx = 745.
    getProductLogoControl().setBounds (trunc (2.0f * s + static_cast<float> (mx)), y0, H, H);
    companyLogoButton->setBounds (W - H - mx, y0, H, H);

    // The preset bar, centred.
    const int C = W / 4;
    // C is a quarter of W and F centres it, shifted by mx: C = 197 and F = 593 / 2 + 5 = 301.
    const int F = (W - C) / 2 + mx;
    presetBar->setBounds (F, y0, C, H);

    // N, the arrows' side, is 60 % of H (24). The arrows are centred vertically at x = 0 and C − N
    // = 173. The name button fills from 2 px after the left arrow to 4 px before the right one, 26
    // to 169.
    const int N = trunc (0.6f * static_cast<float> (H));
    previousButton->setBounds (0, (H - N) / 2, N, N);
    nextButton->setBounds (C - N, (H - N) / 2, N, N);
    presetNameButton->setBounds (juce::Rectangle<int> (juce::Point<int> (previousButton->getRight() + 2, 0),
                                                       juce::Point<int> (nextButton->getX() - 4, H)));

    // From 4 px after the logo to 4 px before the preset bar.
    const int V = trunc (2.0f * s + static_cast<float> (mx) + static_cast<float> (H) + 4.0f);
    // In the example V = 59, and the name gets F − V − 4 = 238 px.
    productNameButton->setBounds (V, y0, F - V - 4, H);

    // Randomise sits N after the bar's right edge (301 + 197 + 24 = 522), undo another N after it
    // (586), and redo directly against undo (626).
    randomizeButton->setBounds (F + C + N, y0, H, H);
    undoButton->setBounds (randomizeButton->getRight() + N, y0, H, H);
    redoButton->setBounds (undoButton->getRight(), y0, H, H);
}

//==============================================================================
void PluginHeader::presetPackSelected (PresetPack* pack, int)
{
    if (delegate == nullptr)
        return;

    delegate->selectPresetPack (pack);

    // The delegate has refreshed presetList meanwhile. The selected preset itself first: a user
    // preset may share its name with a factory preset or the default one. By name only when the
    // record itself is not listed.
    auto* selected = selectedPresetOfProcessor();
    // With no selected preset, the browser's selection is left as the delegate left it.
    if (selected == nullptr)
        return;

    // Take a user preset and a factory preset both called "Init": the pointer search finds the
    // user record's own row, where a name search might stop at the factory one.
    auto found = std::find (presetList.begin(), presetList.end(), selected);
    if (found == presetList.end())
        found = std::find_if (presetList.begin(), presetList.end(),
                              [selected] (const Preset* p) { return p->name == selected->name; });
    if (found != presetList.end())
        presetBrowser->selectPreset (static_cast<int> (found - presetList.begin()), selected);
}

void PluginHeader::presetSelected (int row)
{
    if (delegate != nullptr)
        delegate->loadPresetFromList (row);
}

void PluginHeader::overwriteConfirmed()
{
    if (delegate == nullptr)
        return;

    // With a current preset, the save overwrites it. Without one, it becomes a save-as under the
    // shown name and the processor's category filter.
    if (auto* current = currentPresetOfProcessor())
    {
        delegate->overwritePreset (current);
        return;
    }

    std::vector<juce::String> filter;
    if (processor != nullptr)
    {
        // The filter is copied under the preset lock, and the lock is released before the delegate
        // is called.
        const juce::ScopedLock lock (processor->presetListLock);
        filter = processor->categoryFilter;
    }
    delegate->savePresetAs (presetName, std::move (filter));
}

void PluginHeader::saveAsConfirmed (const juce::String& name, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
        return;

    // The button follows later, when the editor shows the saved preset.
    presetName = name;
    // presetName is set before the call, so any later refresh of the name button shows the new
    // name.
    delegate->savePresetAs (name, std::move (categories));
}

void PluginHeader::deleteConfirmed()
{
    if (delegate == nullptr)
        return;

    // Without a current preset, a confirmed delete does nothing.
    if (auto* current = currentPresetOfProcessor())
        delegate->deletePreset (current);
}

void PluginHeader::categoriesChanged (std::vector<juce::String> categories)
{
    if (delegate != nullptr)
        delegate->setCategoryFilter (std::move (categories));
}

void PluginHeader::searchTextChanged (const juce::String& text)
{
    if (delegate != nullptr)
        delegate->setSearchText (text);
}

void PluginHeader::favouriteToggled (Preset*)
{
    // The toggled preset is not passed on; the delegate only learns that favourites changed.
    if (delegate != nullptr)
        delegate->favouritesChanged();
}

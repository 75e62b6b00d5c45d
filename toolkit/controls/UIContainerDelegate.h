#pragma once

#include "toolkit/controls/ControlEditorEntry.h"

#include <vector>

// What a control reports to the object that set it up (the editor).
class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;

    // A right-click asks for the value-entry overlay: one entry per parameter to edit.
    virtual void openControlEditor (std::vector<ControlEditorEntry> entries) = 0;
};

#pragma once

// Told by a value panel what the user did that concerns every panel of the box.
class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() = default;

    // Return in the panel's field: what every field holds is for the delegate to write.
    virtual void returnKeyPressed() = 0;
    // Editing is over (a value was written, or the default).
    virtual void editingFinished() = 0;
};

#pragma once

// Told by a value panel that editing is over (a value was written, or the default).
class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() = default;

    virtual void editingFinished() = 0;
};

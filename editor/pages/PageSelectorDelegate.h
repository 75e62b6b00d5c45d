#pragma once

// Told when the user clicks a page tab.
class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;

    // pageIndex: 0-based, in page order; also for the tab that was already on.
    virtual void pageSelected (int pageIndex) = 0;
};

// What the main window asks of whatever manages its child windows.
#pragma once

/// The child windows of a frame: their pages and the modal windows every converter offers.
class TFormManager
{
public:
    virtual ~TFormManager() = default;

    /// Brings the child of page Index to the front.
    virtual void ActivatePage(int Index) = 0;
    virtual int PageCount() const = 0;
    /// Closes every child window, the last first.
    virtual void CloseAll() = 0;
    /// The scheduled task list, modal.
    virtual void ShowTaskList() = 0;
    /// The log viewer, modal.
    virtual void ShowLog() = 0;
};

// Moves a session's options to and from all pages of a wizard at once.
#pragma once

#include <vector>

class TSessionPageController;

// The wizard's controllers in registration order (not owned).
class TConvertSessionFormMapper
{
public:
    void AddController(TSessionPageController *Controller);

    // Every controller shows its options. A failing controller is logged at level error with
    // its class and the error, and "Can not load session" is raised.
    void LoadAll();
    // Every controller writes its page into its options; a failure raises "Can not save session"
    // after the same log line.
    void SaveAll();
    // True when every controller validates; stops at the first that does not.
    bool ValidateAll() const;

private:
    std::vector<TSessionPageController *> FControllers;
};

// What saving and loading a session needs of each page controller of a wizard.
#pragma once

#include "util/UObject.h"

// The wizard's controllers copy values between the session's options and their pages; the form
// mapper drives them through these three operations only, so that the save and load decisions
// can be made and checked without any window.
class TSessionPageController : public TObject
{
public:
    // Shows the controller's options on its page (and those of its sub-controllers).
    virtual void LoadSessionOptions() = 0;
    // Writes the page's values into the controller's options.
    virtual void SaveSessionOptions() = 0;
    // False when the page holds values that cannot be saved or run; the controller has told
    // the user why.
    virtual bool Validate() = 0;
};

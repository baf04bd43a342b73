// Child windows of a converter's main window.
#pragma once

#include "ui/main/UMDIFormManager.h"

/// Adds the converter's modal windows: the scheduled task list and the log viewer.
class TConvertFormManager : public TMDIFormManager
{
public:
    using TMDIFormManager::TMDIFormManager;

    void ShowTaskList() override;
    void ShowLog() override;
};

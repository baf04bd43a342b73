// The preview controller of kinds without a preview grid: does nothing.
#pragma once

#include "ui/wizard/UPreviewController.h"

class TNullPreviewController : public TPreviewController
{
};

/*
 * The default preview controller keeps the two option pointers it is given and ignores source and
 * map changes.
 */
#include "ui/wizard/UPreviewController.h"

void TPreviewController::SetSourceOptions(TSourceOptions *Options)
{
    FSourceOptions = Options;
}

void TPreviewController::SetDestOptions(TDestOptions *Options)
{
    FDestOptions = Options;
}

void TPreviewController::SourceChanged(QObject *) {}

void TPreviewController::MapChanged(QObject *) {}

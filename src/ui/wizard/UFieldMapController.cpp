/*
 * Stores the first item's source and destination options without taking ownership of them; both
 * change reactions here do nothing.
 */
#include "ui/wizard/UFieldMapController.h"

void TFieldMapController::SetSourceOptions(TSourceOptions *Options)
{
    FSourceOptions = Options;
}

void TFieldMapController::SetDestOptions(TDestOptions *Options)
{
    FDestOptions = Options;
}

void TFieldMapController::SourceChanged(QObject *) {}

void TFieldMapController::DestChanged(QObject *) {}

/*
 * The base reactions are empty, so only overriding kinds react.
 */
#include "ui/wizard/UItemMapController.h"

void TItemMapController::SourceChanged(QObject *) {}

void TItemMapController::DestChanged(QObject *) {}

void TItemMapController::ShowResults() {}

/*
 * The default SetItemName does nothing, and sources with item names override it.
 */
#include "ui/wizard/USourceController.h"

void TSourceController::SetItemName(const QString &) {}

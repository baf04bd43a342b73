/*
 * Default hooks that ignore a fields map, keep names unchanged and do nothing after each item.
 */
#include "session/options/UItemMapDestColumnOptions.h"

void TItemMapDestColumnOptions::ApplyFieldsMap(const QString &) {}

QString TItemMapDestColumnOptions::ResolveDestName(const QString &Name)
{
    return Name;
}

void TItemMapDestColumnOptions::AfterItem() {}

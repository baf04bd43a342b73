/*
 * Default caption and converted-item behaviour for source set choice options.
 */
#include "session/options/USourceSetChoiceOptions.h"

QString TSourceSetChoiceOptions::GetItemCaption(const QString &Name) const
{
    return Name;
}

void TSourceSetChoiceOptions::SetConvertedItems(const QStringList &) {}

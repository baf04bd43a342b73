/*
 * Stores and selects nothing, so IsSame returns true for any other model, even null.
 */
#include "session/options/U1To1ItemMapOptions.h"

void T1To1ItemMapOptions::SaveToFile(const QString &, const QString &) const {}

void T1To1ItemMapOptions::LoadFromFile(const QString &, const QString &) {}

bool T1To1ItemMapOptions::IsSame(const TDataConvertModel *) const
{
    return true;
}

void T1To1ItemMapOptions::SelectItem(int) {}

/*
 * Set options for one item type that create their current source options through the global
 * session object factory.
 */
#include "session/options/USourceSetOptions.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/USourceOptions.h"
#include "util/Exception.h"

TSourceSetOptions::TSourceSetOptions(const QString &ItemType)
    : ItemType(ItemType)
{
    // The global session object factory must be set before any set options are constructed.
    if (CurrentSessionObjectFactory == nullptr)
        throw Exception(QStringLiteral("TSourceSetOptions.Create Error: no session object factory"));
    // The factory's result must be a TSourceOptions for CastTo to succeed.
    FCurrent = TRttiUtil::CastTo<TSourceOptions>(CurrentSessionObjectFactory->NewSourceOptions(ItemType));
}

TSourceSetOptions::~TSourceSetOptions() = default;

void TSourceSetOptions::SetConvertedItems(const QStringList &) {}

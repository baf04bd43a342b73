/*
 * Builds the destination side's current item through the global session object factory. That
 * factory must be set before any destination side is constructed.
 */
#include "session/options/UDestSetOptions.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/UDestOptions.h"
#include "util/Exception.h"

TDestSetOptions::TDestSetOptions(const QString &ItemType)
    : ItemType(ItemType)
{
    if (CurrentSessionObjectFactory == nullptr)
        throw Exception(QStringLiteral("TDestSetOptions.Create Error: no session object factory"));
    // The side owns the new item through FCurrent.
    FCurrent = TRttiUtil::CastTo<TDestOptions>(CurrentSessionObjectFactory->NewDestOptions(ItemType));
}

TDestSetOptions::~TDestSetOptions() = default;

/*
 * Application object whose source database type is Sqlite and destination Access; GetInstance
 * reuses a running one.
 */
#include "app/UQuillmoor.h"

TQuillmoor *TQuillmoor::GetInstance()
{
    if (auto *running = dynamic_cast<TQuillmoor *>(AppInstance))
        return running;
    return Create<TQuillmoor>();
}

void TQuillmoor::InitSourceDBType()
{
    SetSourceDBType(QStringLiteral("Sqlite"));
}

void TQuillmoor::InitDestDBType()
{
    SetDestDBType(QStringLiteral("Access"));
}

// The program's application object.
#pragma once

#include "app/UDBToDB.h"

// Converts from SQLite databases into Access databases.
class TQuillmoor final : public TDBToDB
{
public:
    // The application object, created with its shared objects on the first call. Null when
    // start-up failed (the error has been shown) or when another application object exists.
    static TQuillmoor *GetInstance();

protected:
    void InitSourceDBType() override;
    void InitDestDBType() override;

private:
    friend class TConvertApp;
    TQuillmoor() = default;
};

// One column while a create-table statement is built.
#pragma once

#include "util/UObject.h"

#include <QString>

class TFieldInfo : public TObject
{
public:
    QString Name;
    QString TypeText;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool AutoIncrement = false;
    QString DefaultValue;
};

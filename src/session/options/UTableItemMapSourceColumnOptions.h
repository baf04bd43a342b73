// The source column of a table map over source tables.
#pragma once

#include "session/options/UItemMapSourceColumnOptions.h"

class TTableItemMapSourceColumnOptions : public TItemMapSourceColumnOptions
{
};

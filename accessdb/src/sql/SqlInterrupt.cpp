#include "SqlInterrupt.h"

namespace accessdb::sql {

// Out of line: the row loops only pay for the test.
void throwInterrupted()
{
    throw InterruptedError();
}

} // namespace accessdb::sql

// The destination can no longer keep rows.
#pragma once

#include "util/Exception.h"

/// A failure of the destination's storage rather than of one row: a full disk, a file at its
/// size limit (Access's 2 GB), a commit that did not reach the disk, an input/output error.
/// Unlike a refused row it ends the item: every later row would fail alike, and the rows of the
/// open transaction are not durable. The session does not write later items into such a file.
class TStorageFailure : public Exception
{
public:
    using Exception::Exception;

    /// Whether a database message reports such a failure. The engines raise one error type for
    /// refused values and failed storage alike, so their storage failures are known by the
    /// operating system's and the engine's words for them.
    static bool IsStorageMessage(const QString &Message);
};

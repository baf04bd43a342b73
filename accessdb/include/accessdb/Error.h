// The exception types of the accessdb engine.
#pragma once

#include <stdexcept>
#include <string>

namespace accessdb {

/// Thrown for every failure of the engine: unreadable or corrupt files, unsupported features,
/// unknown tables. The message names the file (when there is one) and what is wrong. The kinds
/// below derive from it, for callers that handle them apart.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A Writer call would have grown the file past the largest size the Access format allows
/// (2 GB; Access and other readers refuse a larger file). The message names the table and says
/// "the Access file would exceed its 2 GB limit". Like every failing call it changed nothing:
/// the transaction is as it was before the call and may still be committed. Calls that need no
/// new page (smaller rows, updates in place, deletes) go on working.
class FileSizeLimitError : public Error {
public:
    using Error::Error;
};

/// Writing a transaction to the file failed (a full disk, an I/O error), during commit() or when
/// changed pages went to the file early. The file has already been turned back into its last
/// successful commit, valid for every reader, and nothing of the failed transaction is in it:
/// exactly what was committed before is durable. After a failed commit() the Writer goes on
/// from that last commit; after a failed background flush or early write it refuses further
/// changes (reopen the database to go on). When even turning the file back failed, the message
/// says so: the journal beside the file then restores it at the next opening.
class CommitError : public Error {
public:
    using Error::Error;
};

} // namespace accessdb

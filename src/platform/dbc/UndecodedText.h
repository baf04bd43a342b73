// A text value whose stored bytes do not decode.
#pragma once

#include <QByteArray>
#include <QMetaType>

namespace dbc {

/// A text value whose bytes are not valid in the encoding its database keeps text in (for
/// SQLite: text that is not UTF-8). A provider hands such a value over in this form instead of
/// decoding it: a decoder puts U+FFFD where it cannot read, and so would change the value
/// without a word. Being neither a QString nor a QByteArray, it cannot be taken for text or for
/// a BLOB; `Field` shows it decoded as far as it goes, and whoever copies values refuses it.
struct UndecodedText
{
    QByteArray bytes; ///< exactly as stored
};

} // namespace dbc

Q_DECLARE_METATYPE(dbc::UndecodedText)

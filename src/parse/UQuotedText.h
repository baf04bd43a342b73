// Removal of one level of quoting from a value text.
#pragma once

#include <QChar>
#include <QString>

/// When `text` is one quoted value — it begins with `quote`, ends with the matching closing quote
/// and doubles every quote inside — returns the inner text with the doubled quotes made single.
/// Any other text (not starting with the quote, unterminated, or with text after the closing
/// quote) is returned unchanged, so that a value that merely starts with a quote keeps it.
QString UnquoteText(const QString &text, QChar quote);

// Splitting Access SQL text into tokens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb::sql {

enum class TokenKind {
    Word,        ///< a plain identifier or keyword
    Quoted,      ///< an identifier in [brackets] or `back quotes`
    String,      ///< 'text' or "text", doubled quotes inside stand for one
    Number,      ///< 12, 1.5, .5, 1e3
    Date,        ///< #date# literal; text is what stands between the hashes
    Parameter,   ///< :name (text is the name) or ? (text is empty)
    Symbol,      ///< operators and punctuation: ( ) , . ; * + - / \ & = <> < <= > >= ^
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::size_t position = 0; ///< byte offset in the statement, for error messages

    /// True for a Word equal to the keyword, ignoring case.
    bool isKeyword(std::string_view keyword) const;
    bool isSymbol(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
};

/// Tokens of the text, ending with an End token. Comments (-- to the end of the line and
/// /* ... */) are skipped. Throws accessdb::Error naming the position of an unterminated string,
/// bracket, date or comment, or of a character that starts no token.
std::vector<Token> tokenize(std::string_view text);

/// Text compared the way Access compares keywords and names: ASCII letters without case.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace accessdb::sql

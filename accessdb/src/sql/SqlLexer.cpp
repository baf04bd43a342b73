/*
 * Splits SQL text into a flat list of tokens in one left-to-right pass. Lexer keeps a read
 * position into the text. run alternates between skipping white space and comments and reading one
 * token chosen by its first character, then appends an End token. Each token records the byte
 * offset where it began, and fail turns that offset into a one-based position in its message.
 * equalsIgnoreCase and Token::isKeyword give the case-blind word comparison.
 */
#include "SqlLexer.h"

#include <accessdb/Error.h>

#include <cctype>

namespace accessdb::sql {

namespace {

bool isWordStart(unsigned char c)
{
    // Bytes of multi-byte UTF-8 characters belong to names: Access allows letters of any script.
    return std::isalpha(c) || c == '_' || c >= 0x80;
}

// Digits and '$' may follow the first character, so "Col1" and "Left$" are each a single word.
bool isWordPart(unsigned char c)
{
    return isWordStart(c) || std::isdigit(c) || c == '$';
}

// The offset counts from 0, so the message shows offset 0 as position 1.
[[noreturn]] void fail(const std::string &what, std::size_t position)
{
    throw Error("syntax error at position " + std::to_string(position + 1) + ": " + what);
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        for (;;) {
            skipBlanksAndComments();
            if (pos_ >= text_.size())
                break;
            tokens.push_back(next());
        }
        // The End token takes the text's length as its position, so errors met there point just
        // past the last character.
        tokens.push_back({TokenKind::End, "", text_.size()});
        return tokens;
    }

private:
    void skipBlanksAndComments()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "--") {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (text_.substr(pos_, 2) == "/*") {
                const std::size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos)
                    fail("unterminated comment", pos_);
                pos_ = end + 2;
            } else {
                break;
            }
        }
    }

    Token next()
    {
        const std::size_t start = pos_;
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (isWordStart(c))
            return word(start);
        // A dot starts a number only when a digit follows it, as in ".5". Otherwise it becomes the
        // symbol ".".
        if (std::isdigit(c) || (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))))
            return number(start);
        switch (c) {
        case '\'':
        case '"':
            return {TokenKind::String, quoted(static_cast<char>(c), "string"), start};
        case '[':
            return {TokenKind::Quoted, enclosed(']', "name in brackets"), start};
        case '`':
            return {TokenKind::Quoted, enclosed('`', "name in back quotes"), start};
        case '#':
            return {TokenKind::Date, enclosed('#', "date literal"), start};
        case '?':
            ++pos_;
            return {TokenKind::Parameter, "", start};
        case ':':
            return parameter(start);
        default:
            return symbol(start);
        }
    }

    Token word(std::size_t start)
    {
        while (pos_ < text_.size() && isWordPart(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        return {TokenKind::Word, std::string(text_.substr(start, pos_ - start)), start};
    }

    Token number(std::size_t start)
    {
        auto digits = [&] {
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
        };
        digits();
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            digits();
        }
        // The exponent is taken only when digits follow it; otherwise the position rewinds to the
        // 'e'. So "1e+5" is one number, while "1e" rewinds and then fails the letter check below.
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            std::size_t save = pos_++;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                ++pos_;
            if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                digits();
            else
                pos_ = save;
        }
        // "12abc" is rejected instead of being split into 12 and abc.
        if (pos_ < text_.size() && isWordStart(static_cast<unsigned char>(text_[pos_])))
            fail("malformed number", start);
        return {TokenKind::Number, std::string(text_.substr(start, pos_ - start)), start};
    }

    // A doubled quote stands for one character, so 'it''s' gives it's. An unterminated string is
    // reported at its opening quote.
    std::string quoted(char quote, const char *what)
    {
        const std::size_t start = pos_++;
        std::string text;
        for (;;) {
            if (pos_ >= text_.size())
                fail(std::string("unterminated ") + what, start);
            const char c = text_[pos_++];
            if (c != quote) {
                text += c;
            } else if (pos_ < text_.size() && text_[pos_] == quote) {
                text += quote;
                ++pos_;
            } else {
                return text;
            }
        }
    }

    // There are no escapes here. The text ends at the first closing character, so a name in
    // brackets cannot contain ']', and "[]" gives an empty name.
    std::string enclosed(char close, const char *what)
    {
        const std::size_t start = pos_++;
        const std::size_t end = text_.find(close, pos_);
        if (end == std::string_view::npos)
            fail(std::string("unterminated ") + what, start);
        std::string text(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return text;
    }

    // The name must follow ':' directly. The token's position is the colon's, and its text is the
    // name alone.
    Token parameter(std::size_t start)
    {
        ++pos_;
        if (pos_ >= text_.size() || !isWordStart(static_cast<unsigned char>(text_[pos_])))
            fail("parameter name expected after \":\"", start);
        Token name = word(pos_);
        return {TokenKind::Parameter, name.text, start};
    }

    Token symbol(std::size_t start)
    {
        // Two-character operators are tried first, so "<=" is not split into "<" and "=".
        static constexpr std::string_view twoChar[] = {"<>", "<=", ">="};
        for (std::string_view s : twoChar) {
            if (text_.substr(pos_, 2) == s) {
                pos_ += 2;
                return {TokenKind::Symbol, std::string(s), start};
            }
        }
        static constexpr std::string_view oneChar = "(),.;*+-/\\&=<>^";
        if (oneChar.find(text_[pos_]) == std::string_view::npos)
            fail(std::string("unexpected character '") + text_[pos_] + "'", start);
        return {TokenKind::Symbol, std::string(1, text_[pos_++]), start};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Quoted tokens never count as keywords, so [Select] stays a name.
bool Token::isKeyword(std::string_view keyword) const
{
    return kind == TokenKind::Word && equalsIgnoreCase(text, keyword);
}

std::vector<Token> tokenize(std::string_view text)
{
    return Lexer(text).run();
}

} // namespace accessdb::sql

/*
 * Matches text against an Access LIKE pattern. compile turns the pattern into items, and likeMatch
 * walks the text's characters against them. The items are a literal character, ? for any one
 * character, * for any run, # for one digit, and [...] sets with ranges and a leading ! for
 * negation. Text and pattern are both decoded from UTF-8 and passed through lowerCase before
 * matching.
 */
#include "SqlLike.h"

#include "SqlUnicodeCase.h"
#include "SqlUtf8.h"

#include <accessdb/Error.h>

#include <string>
#include <vector>

namespace accessdb::sql {

namespace {

struct PatternItem {
    enum Kind { Literal, AnyOne, AnyMany, Digit, Set } kind;
    char32_t character = 0;
    // Inclusive bounds. A single member is stored as a range from itself to itself.
    std::vector<std::pair<char32_t, char32_t>> ranges; // Set
    bool negated = false;                             // Set
};

std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> out;
    std::size_t at = 0;
    while (at < text.size())
        out.push_back(lowerCase(nextCodePoint(text, at)));
    return out;
}

std::vector<PatternItem> compile(std::string_view pattern)
{
    const auto chars = codePoints(pattern);
    std::vector<PatternItem> items;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == '*') {
            items.push_back({PatternItem::AnyMany});
        } else if (c == '?') {
            items.push_back({PatternItem::AnyOne});
        } else if (c == '#') {
            items.push_back({PatternItem::Digit});
        } else if (c == '[') {
            PatternItem set{PatternItem::Set};
            std::size_t j = i + 1;
            // Only a '!' right after '[' negates the set; anywhere else it is a member.
            if (j < chars.size() && chars[j] == '!') {
                set.negated = true;
                ++j;
            }
            bool closed = false;
            for (; j < chars.size(); ++j) {
                if (chars[j] == ']') {
                    closed = true;
                    break;
                }
                // A range needs a '-' between two characters, the second not ']'. So "[a-z]" is a
                // range, while "[a-]" holds 'a' and '-'. "[]" closes at once and gives an empty
                // set.
                if (j + 2 < chars.size() && chars[j + 1] == '-' && chars[j + 2] != ']') {
                    set.ranges.emplace_back(chars[j], chars[j + 2]);
                    j += 2;
                } else {
                    set.ranges.emplace_back(chars[j], chars[j]);
                }
            }
            if (!closed)
                throw Error("invalid pattern \"" + std::string(pattern) + "\": \"[\" without \"]\"");
            items.push_back(std::move(set));
            // i lands on the ']', and the loop's ++i moves past it.
            i = j;
        } else {
            items.push_back({PatternItem::Literal, c});
        }
    }
    return items;
}

bool matchesOne(const PatternItem &item, char32_t c)
{
    switch (item.kind) {
    case PatternItem::Literal:
        return item.character == c;
    case PatternItem::AnyOne:
        return true;
    case PatternItem::Digit:
        return c >= '0' && c <= '9';
    case PatternItem::Set: {
        bool in = false;
        for (const auto &[low, high] : item.ranges)
            in = in || (c >= low && c <= high);
        return in != item.negated;
    }
    case PatternItem::AnyMany:
        break;
    }
    return false;
}

} // namespace

bool likeMatch(std::string_view text, std::string_view pattern)
{
    const auto items = compile(pattern);
    const auto chars = codePoints(text);
    // Greedy matching with one backtrack point for the last *: linear in practice.
    std::size_t t = 0, p = 0;
    // npos means no '*' has been met yet, so a mismatch ends the match at once.
    std::size_t starItem = std::string_view::npos, starText = 0;
    while (t < chars.size()) {
        if (p < items.size() && items[p].kind == PatternItem::AnyMany) {
            starItem = p++;
            starText = t;
        } else if (p < items.size() && matchesOne(items[p], chars[t])) {
            ++p;
            ++t;
        } else if (starItem != std::string_view::npos) {
            p = starItem + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Trailing '*' items match an empty rest, so "ab*" matches "ab".
    while (p < items.size() && items[p].kind == PatternItem::AnyMany)
        ++p;
    return p == items.size();
}

} // namespace accessdb::sql

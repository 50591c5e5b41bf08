/*
 * Turns JSON text into a tree of values that remember where they were written, and edits and
 * describes such trees. One cursor (pos_, line_, lineStart_) moves through the text while the
 * reading methods recurse into one another; the first error throws a DataError naming file, line
 * and column. A document is read whole, or outlined first, noting just where each top-level value
 * starts, so that single members can be read later from the same text. Values built in code borrow
 * the position of an existing one, so messages about them still point into the data.
 */
#include "platform/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/NumberText.h"
#include "platform/SceneData.h"

namespace df {

namespace {
// Lives as long as the program because file() returns a reference to it.
const std::string kNoFile = "(data)";
}  // namespace

// One parser serves one pass over the text. Each reading method expects the cursor on the first
// character of its item, with spaces already skipped, and leaves it just past the last one.
class JsonParser {
public:
    JsonParser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    Json Document() {
        SkipSpace();
        Json value = Value(0);
        SkipSpace();
        if (pos_ < text_.size()) Fail("unexpected " + Shown() + " after the document");
        return value;
    }

    // The top-level members of a document that is an object, their values checked and passed
    // over; false when the document is no object.
    bool Outline(std::vector<JsonMember>& members) {
        SkipSpace();
        if (Peek() != '{') {
            Skip(0);
            return false;
        }
        auto repeated = [&members](const std::string& key) {
            return std::any_of(members.begin(), members.end(), [&key](const JsonMember& m) { return m.key == key; });
        };
        // The cursor is noted after the key, the colon and the spaces, so it stands on the value
        // itself. In `{"a": 5}` the offset noted for "a" is 6, the place of the 5. Skip then
        // starts at depth 1, the depth Document gives a top-level member's value.
        Items(true, repeated, [&](std::string key) {
            members.push_back({std::move(key), pos_, line_, lineStart_});
            Skip(1);
        });
        SkipSpace();
        if (pos_ < text_.size()) Fail("unexpected " + Shown() + " after the document");
        return true;
    }

    // Restoring all three cursor fields makes lines and columns come out as in a full read. What
    // follows the value is not looked at: Outline has already passed over it. Keys repeated inside
    // the value are found here, since Skip lets them through.
    Json Member(const JsonMember& member) {
        pos_ = member.offset;
        line_ = member.line;
        lineStart_ = member.lineStart;
        return Value(1);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { FailAt(line_, column(), what); }
    [[noreturn]] void FailAt(int line, int col, const std::string& what) const {
        throw DataError(file_ + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
    }
    // Counted from 1 and in bytes, so a two-byte character earlier on the line moves the column by
    // two.
    int column() const { return static_cast<int>(pos_ - lineStart_) + 1; }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no token, so callers can test a character without asking for the
    // end first. A real zero byte looks the same here; Shown tells the two apart.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    std::string Shown() const {
        if (AtEnd()) return "end of file";
        char c = text_[pos_];
        if (static_cast<unsigned char>(c) < 0x20) return "a control character";
        return std::string("'") + c + "'";
    }

    // The one place that counts lines. That is enough because a raw line break can't stand inside
    // a string: StringLiteral refuses control characters. A "\r\n" counts once, its '\r' being
    // plain space.
    void SkipSpace() {
        while (!AtEnd()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++pos_;
                ++line_;
                lineStart_ = pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    // Call it before reading the item: it takes the position from the cursor, which must still be
    // on the item's first character. The value keeps a pointer to the file name, not a copy, so
    // the caller's string has to outlive every value read with it.
    Json Start(Json::Kind kind) {
        Json v;
        v.kind_ = kind;
        v.file_ = &file_;
        v.line_ = line_;
        v.column_ = column();
        return v;
    }

    Json Value(int depth) {
        // Bounds the recursion, so deeply nested data ends in a message rather than an exhausted
        // stack. Skip has the same limit, so both passes refuse the same documents.
        if (depth > Json::kMaxDepth) Fail("nested deeper than " + std::to_string(Json::kMaxDepth) + " levels");
        char c = Peek();
        if (c == '{') return ObjectValue(depth);
        if (c == '[') return ArrayValue(depth);
        if (c == '"') {
            Json v = Start(Json::Kind::String);
            v.text_ = StringLiteral();
            return v;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return NumberValue();
        if (Word("true")) return Literal(Json::Kind::Bool, true, 4);
        if (Word("false")) return Literal(Json::Kind::Bool, false, 5);
        if (Word("null")) return Literal(Json::Kind::Null, false, 4);
        Fail("expected a value, got " + Shown());
    }

    // substr cuts itself short at the end of the text, so a word broken off there simply doesn't
    // match. Only the prefix is compared: in "truex" the word matches, and the 'x' is then refused
    // by whoever expects a comma, a bracket or the end.
    bool Word(std::string_view w) const { return text_.substr(pos_, w.size()) == w; }
    Json Literal(Json::Kind kind, bool value, size_t length) {
        Json v = Start(kind);
        v.bool_ = value;
        pos_ += length;
        return v;
    }

    // The members of an object (or the elements of a list) from its opening bracket to its
    // closing one: `each(key)` reads the value of each (a list's keys are empty), after the key
    // is checked against `repeated`.
    template <class Repeated, class Each>
    void Items(bool object, const Repeated& repeated, const Each& each) {
        const char close = object ? '}' : ']';
        ++pos_;
        SkipSpace();
        // An empty object or list is accepted only here. After a comma the loop goes back for
        // another item, so `[1,]` fails on the ']' with "expected a value", and an object fails
        // for want of a quoted key.
        if (Peek() == close) {
            ++pos_;
            return;
        }
        for (;;) {
            std::string key;
            if (object) {
                if (Peek() != '"') Fail("expected a key in quotes, got " + Shown());
                // Kept from before the key is read, so that a duplicate is reported where the key
                // starts and not behind it.
                int keyLine = line_, keyColumn = column();
                key = StringLiteral();
                if (repeated(key)) FailAt(keyLine, keyColumn, "duplicate key " + QuoteJson(key));
                SkipSpace();
                if (Peek() != ':') Fail("expected ':' after the key " + QuoteJson(key) + ", got " + Shown());
                ++pos_;
                SkipSpace();
            }
            each(std::move(key));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                SkipSpace();
                continue;
            }
            if (Peek() == close) {
                ++pos_;
                return;
            }
            Fail(object ? "expected ',' or '}' after an object member, got " + Shown()
                        : "expected ',' or ']' after a list element, got " + Shown());
        }
    }
    static bool Never(const std::string&) { return false; }

    Json ObjectValue(int depth) {
        Json v = Start(Json::Kind::Object);
        auto repeated = [&v](const std::string& key) {
            return std::find(v.keys_.begin(), v.keys_.end(), key) != v.keys_.end();
        };
        Items(true, repeated, [&](std::string key) {
            // The key goes in before its value is read, but the two lists end up the same length:
            // keys_[i] names items_[i], which Find and Erase rely on. If the value fails, the
            // exception drops the whole unfinished object.
            v.keys_.push_back(std::move(key));
            v.items_.push_back(Value(depth + 1));
        });
        return v;
    }

    Json ArrayValue(int depth) {
        Json v = Start(Json::Kind::Array);
        Items(false, Never, [&](std::string) { v.items_.push_back(Value(depth + 1)); });
        return v;
    }

    // A value checked as Value reads it (keys repeated in an object aside), and passed over.
    void Skip(int depth) {
        if (depth > Json::kMaxDepth) Fail("nested deeper than " + std::to_string(Json::kMaxDepth) + " levels");
        const char c = Peek();
        if (c == '{' || c == '[') {
            Items(c == '{', Never, [&](std::string) { Skip(depth + 1); });
        } else if (c == '"') {
            StringLiteral();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            NumberText();
        } else if (Word("true") || Word("null")) {
            pos_ += 4;
        } else if (Word("false")) {
            pos_ += 5;
        } else {
            Fail("expected a value, got " + Shown());
        }
    }

    Json NumberValue() {
        Json v = Start(Json::Kind::Number);
        // The digits stay as written, so Describe shows a number the way the data spells it: 1.50
        // stays 1.50.
        v.text_ = std::string(NumberText());
        auto [end, error] = ReadNumber(v.text_.data(), v.text_.data() + v.text_.size(), v.number_);
        if (error == std::errc::result_out_of_range) v.number_ = v.text_[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        (void)end;
        return v;
    }

    // Checks the JSON number grammar without converting, so Skip can use it too. The result is a
    // view into the text.
    std::string_view NumberText() {
        size_t begin = pos_;
        auto digits = [&] {
            size_t from = pos_;
            while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
            return pos_ - from;
        };
        if (Peek() == '-') ++pos_;
        // A leading 0 must stand alone before the point or exponent: 0, -0.5 and 0e1 pass, 01
        // fails. A lone '-' fails in the other branch, where at least one digit is needed.
        if (Peek() == '0') {
            ++pos_;
            if (Peek() >= '0' && Peek() <= '9') Fail("a number can't start with 0");
        } else if (digits() == 0) {
            Fail("expected a digit, got " + Shown());
        }
        if (Peek() == '.') {
            ++pos_;
            if (digits() == 0) Fail("expected a digit after '.', got " + Shown());
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (digits() == 0) Fail("expected a digit in the exponent, got " + Shown());
        }
        return text_.substr(begin, pos_ - begin);
    }

    unsigned Hex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = Peek();
            unsigned d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                Fail("expected 4 hex digits after \\u");
            // Each digit shifts the earlier ones up by four bits: for 00e9 the value goes 0, 0,
            // 14, then 14 * 16 + 9 = 233.
            value = value * 16 + d;
            ++pos_;
        }
        return value;
    }

    // The caller must have ruled out surrogates and joined pairs; nothing is checked here. U+00E9
    // takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The length of the UTF-8 sequence of a character at `at`, or 0 when the bytes there are not
    // one (cut short, overlong, a surrogate, past U+10FFFF).
    static size_t Utf8Length(std::string_view s, size_t at) {
        const auto lead = static_cast<unsigned char>(s[at]);
        // Leads below 0xC2 are continuation bytes, or C0 and C1, which could only begin an
        // overlong form. ASCII gives 0 as well, so the caller handles it before asking.
        const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (n == 0 || lead > 0xF4 || at + n > s.size()) return 0;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        unsigned cp = lead & (0x7F >> n);
        for (size_t i = 1; i < n; ++i) {
            const auto next = static_cast<unsigned char>(s[at + i]);
            if ((next & 0xC0) != 0x80) return 0;
            cp = cp << 6 | (next & 0x3F);
        }
        // The least code point that needs n bytes, indexed by n. E0 80 80 decodes to 0, below
        // 0x800, so it is refused as overlong.
        constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
        return n;
    }

    std::string StringLiteral() {
        ++pos_;  // the opening quote
        std::string out;
        for (;;) {
            if (AtEnd()) Fail("unterminated string");
            char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character inside a string (write \\n, \\t)");
            if (c != '\\') {
                // Strings are UTF-8 text: anything else would reach the dump and the screen.
                const size_t n = static_cast<unsigned char>(c) < 0x80 ? 1 : Utf8Length(text_, pos_);
                if (n == 0) Fail("a byte that is not UTF-8 inside a string (save the file as UTF-8)");
                out.append(text_.substr(pos_, n));
                pos_ += n;
                continue;
            }
            ++pos_;
            char e = Peek();
            // Steps past the escape letter even at the end of the text, where Peek gave '\0'. The
            // default case steps back before failing, so the message points at the letter and
            // AtEnd is asked with the cursor in range.
            ++pos_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = Hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && Word("\\u")) {
                        pos_ += 2;
                        unsigned low = Hex4();
                        if (low < 0xDC00 || low >= 0xE000) Fail("a lone surrogate in \\u escapes");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xD800 && cp < 0xE000) {
                        Fail("a lone surrogate in \\u escapes");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    --pos_;
                    Fail("unknown escape \\" + (AtEnd() ? std::string() : std::string(1, e)) +
                         " in a string");
            }
        }
    }

    std::string_view text_;
    // A reference, because values take its address: it must be the caller's own string, not a copy
    // that would go with the parser.
    const std::string& file_;
    size_t pos_ = 0;
    size_t lineStart_ = 0;
    int line_ = 1;
};

Json Json::Parse(std::string_view text, const std::string& file) { return JsonParser(text, file).Document(); }

// The list is emptied first because Outline looks for repeated keys among its entries; leftovers
// from another document would count as duplicates.
bool Json::Outline(std::string_view text, const std::string& file, std::vector<JsonMember>& members) {
    members.clear();
    return JsonParser(text, file).Outline(members);
}

// Needs the very text that was outlined: the member holds offsets into it, and nothing checks that
// they fit.
Json Json::ParseMember(std::string_view text, const std::string& file, const JsonMember& member) {
    return JsonParser(text, file).Member(member);
}

Json Json::String(std::string text, const Json& at) {
    Json v = Array(at);
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

Json Json::Number(double value, const Json& at) {
    Json v = Array(at);
    v.kind_ = Kind::Number;
    v.number_ = value;
    // The shortest digits that read back as the same number, as a message shows them.
    char digits[kNumberTextSize];
    // If writing fails, text_ stays empty and Describe falls back on the number itself.
    auto [end, error] = WriteNumber(digits, digits + sizeof digits, value);
    if (error == std::errc()) v.text_.assign(digits, end);
    return v;
}

Json Json::Bool(bool value, const Json& at) {
    Json v = Array(at);
    v.kind_ = Kind::Bool;
    v.bool_ = value;
    return v;
}

// The other makers start from this one and change the kind, so the position is copied from `at` in
// a single place.
Json Json::Array(const Json& at) {
    Json v;
    v.kind_ = Kind::Array;
    v.file_ = at.file_;
    v.line_ = at.line_;
    v.column_ = at.column_;
    return v;
}

Json Json::Object(const Json& at) {
    Json v = Array(at);
    v.kind_ = Kind::Object;
    return v;
}

// Null when the key is absent, and also for a list, which has no keys. The pointer leads into
// items_, so don't hold it across a Set of a new key or an Erase.
const Json* Json::Find(std::string_view key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

Json* Json::Find(std::string_view key) { return const_cast<Json*>(std::as_const(*this).Find(key)); }

// A key already there keeps its place in the order and gets the new value; a new one goes to the
// end.
void Json::Set(const std::string& key, Json value) {
    if (Json* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    keys_.push_back(key);
    items_.push_back(std::move(value));
}

void Json::Erase(std::string_view key) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) {
            // Both lists lose the same index; erasing from just one would pair every later key
            // with the wrong value.
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

const std::string& Json::file() const { return file_ ? *file_ : kNoFile; }

std::string Json::Where() const { return file() + ":" + std::to_string(line_); }

std::string Json::Describe() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return bool_ ? "true" : "false";
        case Kind::Number:
            return text_.empty() ? std::to_string(number_) : text_;
        case Kind::String:
            // Long strings are cut before quoting: 50 bytes become the first 37 and three dots, 40
            // in all, with quotes and escapes added on top.
            return text_.size() > 40 ? QuoteJson(text_.substr(0, 37) + "...") : QuoteJson(text_);
        case Kind::Array:
            if (items_.empty()) return "an empty list";
            return "a list of " + std::to_string(items_.size()) +
                   (items_.size() == 1 ? " element" : " elements");
        case Kind::Object:
            return "an object";
    }
    return "?";
}

std::string QuoteJson(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // The cast matters where char is signed: bytes of UTF-8 characters would be
                // negative there, pass for control characters and be escaped. As it is they go out
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace df

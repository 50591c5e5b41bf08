#pragma once
// JSON documents that remember where each value was written (file, line, column), so a data
// error can point at its place. Strict JSON: no comments, no trailing commas, no duplicate keys.
// Objects keep their members in written order.
#include <string>
#include <string_view>
#include <vector>

namespace df {

struct JsonMember;

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Values inside more lists and objects than this are refused rather than overflow the stack
    // of whatever reads or prints them; every JSON reader of the game holds to it.
    static constexpr int kMaxDepth = 256;

    // Parses a whole document; a syntax error throws DataError "file:line:column: what".
    // `file` names the document in messages and must outlive every value parsed from it.
    static Json Parse(std::string_view text, const std::string& file);
    // The top-level members of a document that is an object, each with where its value starts,
    // without making the values: the whole text is checked as Parse checks it, except for keys
    // repeated inside a value (ParseMember finds those). False when the document is no object.
    static bool Outline(std::string_view text, const std::string& file, std::vector<JsonMember>& members);
    // The value of a member Outline found in the same text.
    static Json ParseMember(std::string_view text, const std::string& file, const JsonMember& member);

    // New values written at the place of `at` (for values the loader makes up).
    static Json String(std::string text, const Json& at);
    static Json Number(double value, const Json& at);
    static Json Bool(bool value, const Json& at);
    static Json Array(const Json& at);
    static Json Object(const Json& at);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return bool_; }
    double number() const { return number_; }
    const std::string& text() const { return text_; }  // a string's value, a number's digits

    // Array elements, or object member values (keys()[i] names items()[i]).
    const std::vector<Json>& items() const { return items_; }
    std::vector<Json>& items() { return items_; }
    const std::vector<std::string>& keys() const { return keys_; }
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    void Set(const std::string& key, Json value);  // replaces or appends a member
    void Erase(std::string_view key);

    const std::string& file() const;
    int line() const { return line_; }
    int column() const { return column_; }
    // "file:line", the start of a data error message.
    std::string Where() const;
    // The value as a message shows it: "big" (quoted), 12, true, null, a list, an object.
    std::string Describe() const;

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<std::string> keys_;
    std::vector<Json> items_;
    const std::string* file_ = nullptr;
    int line_ = 0, column_ = 0;

    friend class JsonParser;
};

struct JsonMember {
    std::string key;
    size_t offset;     // where its value starts in the text
    int line;          // ... on this line
    size_t lineStart;  // which starts here
};

// `text` written as a JSON string literal (for messages and paths).
std::string QuoteJson(std::string_view text);

}  // namespace df

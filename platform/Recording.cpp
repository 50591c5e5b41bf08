/*
 * Turns a recording into text and back. The text is a JSON header line, one plain line per frame,
 * a JSON line with the final dump, and an end line that seals what precedes it with a byte count,
 * a frame count and a checksum. Writing builds the whole text in memory; reading pulls lines from
 * a LineSource, parses frames as they arrive and checks the seal last. Both Read overloads share
 * that path, so a file and a text obey the same rules. The writing and parsing helpers mirror each
 * other and must change together.
 */
#include "platform/Recording.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/Fnv1a.h"
#include "platform/Json.h"

namespace df {

using nlohmann::json;

namespace {

// Serves twice: as the header key that holds the version, and as the value of "end" in the last
// line. ReadLines looks for both.
constexpr const char* kFormat = "drakefeast-replay";
constexpr const char* kFrameShape = "a frame is `DT X Y up|mouse|touch [margin=M] [KEY ...]`";
constexpr std::string_view kMarginWord = "margin=";

// Padded to 16 digits, so the checksum can be compared as text; the 17th char is the terminator.
std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The shortest decimal that reads back as the same float (a replay steps by the very same times),
// written plainly (640, 0.25) unless an exponent is shorter.
std::string FloatText(float value) {
    // Tries rising precision until the text reads back equal. 0.25 as %.*f gives "0", then "0.2",
    // then "0.25". The same digits mean decimals for %f but significant digits for %g.
    auto shortest = [value](const char* format) {
        char text[64];
        for (int digits = 0; digits <= 9; ++digits) {
            std::snprintf(text, sizeof text, format, digits, static_cast<double>(value));
            if (std::strtof(text, nullptr) == value) return std::string(text);
        }
        // Reached by a tiny value such as 1e-20 in the plain form, which prints as zero at 9
        // decimals; the exponent form is then used.
        return std::string();  // none within 9 digits
    };
    std::string plain = shortest("%.*f"), exponent = shortest("%.*g");
    if (exponent.empty()) {  // a float always reads back from 9 significant digits
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        exponent = text;
    }
    // A tie goes to the plain form. 640 is "640" against "6.4e+02", so plain wins; 0.00001 loses
    // to "1e-05".
    return !plain.empty() && plain.size() <= exponent.size() ? plain : exponent;
}

// A plain decimal number (no hex, inf or nan), finite as a float.
bool ParseFloat(std::string_view text, float& value) {
    if (text.empty() || text.size() > 63) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    // strtof needs a terminated string, which a view into a line is not.
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtof(copy.c_str(), &end);
    // The whole word must be consumed, so "1-2" fails although its characters pass the filter.
    // "1e99" overflows to infinity and is refused here.
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// A JSON value no deeper than the game's readers take (printing and comparing it recurse).
bool ParseJson(std::string_view text, json& value) {
    // The flag stays set once the limit is passed, so the result is refused whatever value the
    // parser is left with. The last argument of parse turns exceptions off: bad syntax comes back
    // as a discarded value.
    bool tooDeep = false;
    json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
        tooDeep = tooDeep || depth > Json::kMaxDepth;
        return !tooDeep;
    };
    value = json::parse(text.begin(), text.end(), limit, false);
    return !tooDeep && !value.is_discarded();
}

// Dumping as JSON escapes control characters, and the replace handler swaps invalid UTF-8 for a
// replacement character where dump would otherwise throw. Damaged input can therefore be shown in
// an error message.
std::string Quoted(std::string_view text) { return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace); }

// "Escape or Back"
std::string KeyNameList() {
    std::string list;
    for (const KeyName& k : kKeyNames) list += (list.empty() ? "" : " or ") + std::string(k.name);
    return list;
}

const char* HoldName(RecordedFrame::Hold hold) {
    switch (hold) {
        case RecordedFrame::Hold::Up: return "up";
        case RecordedFrame::Hold::Mouse: return "mouse";
        case RecordedFrame::Hold::Touch: return "touch";
    }
    return "up";
}

// Writes the line that ParseFrame reads: 0.25 s at (640, 360), held by touch with margin 20,
// becomes "0.25 640 360 touch margin=20". A zero margin is left out, and ParseFrame puts the 0
// back.
void AppendFrame(std::string& text, const RecordedFrame& f) {
    text += FloatText(f.dt);
    text += ' ';
    text += FloatText(f.position.x);
    text += ' ';
    text += FloatText(f.position.y);
    text += ' ';
    text += HoldName(f.hold);
    if (f.margin != 0) {
        text += ' ';
        text += kMarginWord;
        text += FloatText(f.margin);
    }
    for (KeyCode key : f.keys) {
        text += ' ';
        text += NameOfKey(key);
    }
    text += '\n';
}

// The next word, up to a space. False at the end.
bool NextWord(std::string_view line, size_t& at, std::string_view& word) {
    // `at` may stand one past the end after the last word. In "a b" it goes 0, 2, 4, and the third
    // call returns false. Two spaces in a row yield an empty word, not a skipped one.
    if (at >= line.size()) return false;
    const size_t end = std::min(line.find(' ', at), line.size());
    word = line.substr(at, end - at);
    at = end + 1;
    return true;
}

// Fills `frame` as it goes, so its contents count only when true is returned. On false, `why`
// holds the reason without file or line, which ReadLines adds.
bool ParseFrame(std::string_view line, RecordedFrame& frame, std::string& why) {
    std::string_view word[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i)
        if (!NextWord(line, at, word[i])) {
            why = std::string(kFrameShape) + "; this line has only " + std::to_string(i) + " of its first 4 words";
            return false;
        }
    const char* names[] = {"time step", "x", "y"};
    float* numbers[] = {&frame.dt, &frame.position.x, &frame.position.y};
    for (int i = 0; i < 3; ++i)
        if (!ParseFloat(word[i], *numbers[i])) {
            why = std::string(kFrameShape) + "; its " + names[i] + " " + Quoted(word[i]) + " is not a number";
            return false;
        }
    if (!(frame.dt >= 0 && frame.dt <= Recording::kLongestFrame)) {
        why = "the time step " + std::string(word[0]) + " is outside 0 to 1 second";
        return false;
    }
    if (word[3] == "up") frame.hold = RecordedFrame::Hold::Up;
    else if (word[3] == "mouse") frame.hold = RecordedFrame::Hold::Mouse;
    else if (word[3] == "touch") frame.hold = RecordedFrame::Hold::Touch;
    else {
        why = std::string(kFrameShape) + "; the pointer " + Quoted(word[3]) + " is none of up, mouse, touch";
        return false;
    }
    frame.keys.clear();
    frame.margin = 0;
    // Looks one word ahead with a copy of the position. `at` moves on only if that word is the
    // margin; otherwise the loop below reads the same word again as a key.
    size_t afterHold = at;
    std::string_view margin;
    if (NextWord(line, afterHold, margin) && margin.starts_with(kMarginWord)) {
        margin.remove_prefix(kMarginWord.size());
        if (!ParseFloat(margin, frame.margin) || !(frame.margin >= 0 && frame.margin <= kCanvasWidth)) {
            why = std::string(kFrameShape) + "; its margin " + Quoted(margin) + " is not a number from 0 to 1280";
            return false;
        }
        at = afterHold;
    }
    // Keys keep the order of the line, and a repeated key is kept too.
    for (std::string_view name; NextWord(line, at, name);) {
        const std::optional<KeyCode> key = KeyNamed(name);
        if (!key) {
            why = std::string(kFrameShape) + "; " + Quoted(name) + " is not a key (" + KeyNameList() + ")";
            return false;
        }
        frame.keys.push_back(*key);
    }
    return true;
}

// Field `key` of a header or end line, of the kind `is` checks; null when missing or of another kind.
template <class Check>
const json* Member(const json& object, const char* key, Check is) {
    auto it = object.find(key);
    return it != object.end() && is(*it) ? &*it : nullptr;
}

bool IsText(const json& v) { return v.is_string(); }
// Takes both of the library's integer kinds, as long as the value is not negative. A number with a
// fraction or an exponent is parsed as floating point and refused.
bool IsWhole(const json& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0); }

// `why` must be empty on entry, because a non-empty `why` is the sign of failure below. The caller
// has already checked the format key and version. Fields not named here are ignored, and a bad
// store entry can leave `r` partly filled.
bool ReadHeader(const json& header, Recording& r, std::string& why) {
    const json* seed = Member(header, "seed", IsWhole);
    const json* scene = Member(header, "scene", IsText);
    const json* ads = Member(header, "ads", IsText);
    const json* adGameId = Member(header, "adGameId", IsText);
    const json* game = Member(header, "game", IsText);
    const json* window = Member(header, "window", [](const json& v) { return v.is_boolean(); });
    const json* store = Member(header, "store", [](const json& v) { return v.is_object(); });
    // One chain, so the first bad field is the one reported; each pointer is tested for null
    // before it is used.
    if (!seed) why = "the header has no \"seed\" (a whole number)";
    else if (!scene || scene->get_ref<const std::string&>().empty()) why = "the header has no \"scene\" (the start scene's name)";
    else if (!ads || (*ads != "local" && *ads != "none")) why = "the header's \"ads\" is not \"local\" or \"none\"";
    else if (!adGameId) why = "the header has no \"adGameId\" (a text)";
    else if (!game) why = "the header has no \"game\" (the version that recorded it)";
    else if (!window) why = "the header has no \"window\" (true or false)";
    else if (!store) why = "the header has no \"store\" (the settings at the start: an object of whole numbers)";
    if (!why.empty()) return false;
    r.seed = seed->get<uint64_t>();
    r.scene = scene->get<std::string>();
    r.ads = ads->get<std::string>();
    r.adGameId = adGameId->get<std::string>();
    r.game = game->get<std::string>();
    r.window = window->get<bool>();
    // Entries from an earlier use of `r` must not mix with this header's.
    r.store.clear();
    for (auto& [key, value] : store->items()) {
        if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            value.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            why = "the header's store setting " + Quoted(key) + " is not a 32-bit whole number";
            return false;
        }
        r.store.emplace_back(key, static_cast<int32_t>(value.get<int64_t>()));
    }
    return true;
}

}  // namespace

// The ordered type keeps the header's fields as listed, with the format key first. Each dump call
// uses no indentation, so a JSON value stays on one line, which the line-based reader depends on.
std::string Recording::Text() const {
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (auto& [key, value] : store) settings[key] = value;
    const nlohmann::ordered_json header = {{kFormat, kVersion}, {"game", game},         {"seed", seed},
                                           {"scene", scene},    {"ads", ads},           {"adGameId", adGameId},
                                           {"window", window},  {"store", settings}};
    std::string text = header.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
    for (const RecordedFrame& f : frames) AppendFrame(text, f);
    text += json{{"dump", dump}}.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
    // Size, frame count and hash cover the text up to and including the newline after the dump.
    // The end line cannot count itself, and it is appended only after they are taken.
    const nlohmann::ordered_json end = {
        {"end", kFormat}, {"frames", frames.size()}, {"bytes", text.size()}, {"fnv1a64", Hex(Fnv1a(text))}};
    return text + end.dump() + '\n';
}

namespace {

// The lines of a replay as they come, each without its newline, from a file or from text; no
// more than Recording::kLargestFile bytes are ever taken in.
class LineSource {
public:
    // A file that says it is too large is refused before a byte is read.
    explicit LineSource(std::FILE* file) : file_(file) {
        // If the size cannot be had, reading goes ahead and the count in Fill applies the limit.
        struct stat st {};
        tooLarge = fstat(fileno(file), &st) == 0 && static_cast<uint64_t>(st.st_size) > Recording::kLargestFile;
    }
    // Keeps a view, so the text must outlive the source.
    explicit LineSource(std::string_view text) : text_(text) {}

    // The next line, and whether a newline ended it; false at the end, when the file is too
    // large or cannot be read.
    bool Next(std::string& line, bool& newline) {
        if (tooLarge || failed) return false;
        for (;;) {
            // Starts at whichever is further on: the first unread byte or the end of what was
            // already searched.
            const size_t end = buffer_.find('\n', std::max(at_, searched_));
            if (end != std::string::npos) {
                line.assign(buffer_, at_, end - at_);
                at_ = end + 1;
                newline = true;
                return true;
            }
            searched_ = buffer_.size();  // a long line is looked through once
            if (ended_) {
                // Text that ends in a newline gives no extra empty line. Leftover bytes without
                // one are handed out as a last line with `newline` false, which ReadLines takes as
                // a sign of a cut recording.
                if (at_ == buffer_.size()) return false;
                line.assign(buffer_, at_);
                at_ = buffer_.size();
                newline = false;
                return true;
            }
            Fill();
            if (tooLarge || failed) return false;
        }
    }

    bool tooLarge = false, failed = false;

private:
    // Drops the lines already handed out, then appends up to 64 KiB. What remains is the start of
    // an unfinished line, so memory follows the longest line and not the file.
    void Fill() {
        buffer_.erase(0, at_);
        // Positions shift with the erased bytes: with at_ 10 and searched_ 25, the 15 bytes kept
        // are already searched, so searched_ becomes 15. The min stops the unsigned value from
        // wrapping.
        searched_ -= std::min(searched_, at_);
        at_ = 0;
        constexpr size_t kChunk = 1 << 16;
        size_t n = 0;
        if (file_) {
            const size_t had = buffer_.size();
            // Grows the buffer for a full chunk, then cuts it back to what fread delivered.
            buffer_.resize(had + kChunk);
            n = std::fread(buffer_.data() + had, 1, kChunk, file_);
            buffer_.resize(had + n);
            // Bytes that arrive before an error are kept; failure is declared once a read brings
            // nothing.
            failed = n == 0 && std::ferror(file_);
        } else {
            n = std::min(kChunk, text_.size() - taken_);
            buffer_.append(text_.substr(taken_, n));
        }
        taken_ += n;
        // The end is a read that brings nothing; a short read just leads to another one.
        ended_ = n == 0;
        tooLarge = taken_ > Recording::kLargestFile;
    }

    std::FILE* file_ = nullptr;
    std::string_view text_;
    std::string buffer_;
    size_t at_ = 0, taken_ = 0, searched_ = 0;  // searched_: no newline before it
    bool ended_ = false;
};

// The header first, then each frame as its line comes (the two lines last read may be the dump
// and the end line), then the seal over them all.
bool ReadLines(LineSource& source, const std::string& fileName, Recording& r, std::string& error) {
    auto fail = [&](size_t line, const std::string& why) {
        error = fileName + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    // Next returns false for a plain end as well as for trouble. This tells them apart: true means
    // the input simply ended.
    auto stopped = [&](size_t line) {
        if (source.tooLarge) {
            error = fileName + ": the file is larger than a replay may be (" +
                    std::to_string(Recording::kLargestFile >> 20) + " MiB): it is no recording of this game's";
            return false;
        }
        if (source.failed) {
            error = fileName + ": cannot read the replay file past line " + std::to_string(line);
            return false;
        }
        return true;
    };
    std::string line;
    bool newline = false;
    if (!source.Next(line, newline)) {
        if (!stopped(0)) return false;
        return fail(1, "the file is empty: there is no recording in it");
    }
    json header;
    if (!ParseJson(line, header) || !header.is_object() || !header.contains(kFormat))
        return fail(1, "this is not a Drakefeast replay: its first line is no replay header");
    const json& version = header[kFormat];
    // The version must match exactly; older and newer formats are both refused.
    if (version != Recording::kVersion)
        return fail(1, "a replay of format version " + version.dump() + "; this game reads version " +
                           std::to_string(Recording::kVersion) + " (record it again with this game)");
    std::string why;
    if (!ReadHeader(header, r, why)) return fail(1, why);

    // Every byte before the newest line is in the checksum; the newest may be the end line.
    uint64_t checksum = kFnv1aStart;
    // `before` counts the bytes ahead of `newest`, and `count` the lines read so far; the header
    // is already the first.
    size_t before = 0, count = 1;
    std::string newest = std::move(line), older;
    bool haveOlder = false;
    r.frames.clear();
    for (;;) {
        if (!source.Next(line, newline)) break;
        // `newest` now has a successor, so it joins the checksum with its newline. FNV-1a takes
        // one byte at a time, so chaining the pieces equals hashing the whole text as Text() does.
        checksum = Fnv1a("\n", Fnv1a(newest, checksum));
        // The 1 is the newline that Next left off: lines "ab" and "cd" count 6 bytes.
        before += newest.size() + 1;
        ++count;
        if (haveOlder) {
            RecordedFrame frame;
            // `older` is two lines behind the one just read, hence count - 2 in the message.
            if (!ParseFrame(older, frame, why)) return fail(count - 2, why);
            r.frames.push_back(std::move(frame));
        }
        // When the second line is read, `newest` is still the header, which must not be parsed as
        // a frame.
        if (count > 2) {
            older = std::move(newest);
            haveOlder = true;
        }
        newest = std::move(line);
    }
    // A source that stopped over size or a read error is reported as such, before the missing end
    // line could be blamed.
    if (!stopped(count)) return false;

    json end;
    // `newline` still describes the last line read, as a failed Next leaves it alone. Three lines
    // are the least possible: header, dump and end, with no frames.
    const bool sealed = newline && count >= 3 && ParseJson(newest, end) && end.is_object() &&
                        Member(end, "end", [](const json& v) { return v == kFormat; });
    if (!sealed)
        return fail(count, "the recording is cut short: it does not end with its end line, so it was never "
                           "written whole (or was cut afterwards)");
    const json* bytes = Member(end, "bytes", IsWhole);
    const json* frames = Member(end, "frames", IsWhole);
    const json* sum = Member(end, "fnv1a64", IsText);
    if (!bytes || !frames || !sum) return fail(count, "the end line lacks \"bytes\", \"frames\" or \"fnv1a64\"");

    // `older` holds the dump line here. A frame in that place fails as JSON or as the wrong shape.
    json dumpLine;
    if (!ParseJson(older, dumpLine) || !dumpLine.is_object() || dumpLine.size() != 1 || !dumpLine.contains("dump") ||
        !dumpLine["dump"].is_object())
        return fail(count - 1, "the line before the end line is not the final dump, {\"dump\":{...}}");
    r.dump = std::move(dumpLine["dump"]);

    // The counts are checked before the checksum because they can say what differs. The checksum
    // then catches changes that leave both counts alone, such as one digit swapped for another.
    if (bytes->get<uint64_t>() != before)
        return fail(count, "the end line counts " + bytes->dump() + " bytes before it, the file has " +
                               std::to_string(before) + ": the file was changed after it was recorded");
    if (frames->get<uint64_t>() != r.frames.size())
        return fail(count, "the end line counts " + frames->dump() + " frames, the file has " +
                               std::to_string(r.frames.size()) + ": the file was changed after it was recorded");
    if (*sum != Hex(checksum))
        return fail(count, "the lines above do not match the end line's checksum: the file was changed after it "
                           "was recorded");
    return true;
}

}  // namespace

bool Recording::Read(std::string_view text, const std::string& fileName, Recording& r, std::string& error) {
    LineSource source(text);
    return ReadLines(source, fileName, r, error);
}

// Reads from the file's current position and does not close it; that stays with the caller.
bool Recording::Read(std::FILE* file, const std::string& fileName, Recording& r, std::string& error) {
    LineSource source(file);
    return ReadLines(source, fileName, r, error);
}

}  // namespace df

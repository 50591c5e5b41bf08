/*
 * Plays a text script, one command per line, against an Engine: frames, pointer and key input,
 * calls, store changes, dumps and checks of the game's state. RunText goes over the text twice.
 * The first pass puts each line through ParseLine, reports every fault and runs nothing if there
 * was one; the second, Execution::Run, parses each line again and acts on it at once. CommandLines
 * feeds both passes, so they agree on line numbers. Commands that advance the game do so through
 * BeginFrame and FinishFrame, which also hand the script's pointer to the engine. The first
 * command to fail ends the run.
 */
#include "platform/Script.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Dump.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/SaveFile.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/WholeFile.h"

namespace df {

using nlohmann::json;

namespace {

// The handler is made on first use, so it can be installed from another file's static initializer,
// whatever order those run in.
AutoplayHandler& InstalledAutoplay() {
    static AutoplayHandler handler;
    return handler;
}

// ---- reading lines ----

struct Word {
    std::string text;
    // Quoting changes the meaning of a word: `load 3` takes build index 3, `load "3"` a scene
    // named 3.
    bool quoted = false;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The line without a `#` comment: one that starts the line or follows a space, outside quotes.
std::string_view StripComment(std::string_view line) {
    // In `click A#1 # go` the first # follows a letter and stays, the second follows a space and
    // starts the comment. A quote counts in the middle of a word too, which keeps the # in `expect
    // /p ["a #b"]`.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // An escaped character is stepped over, so \" doesn't end the quoted text; NextWord
            // has to read escapes the same way.
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#' && (i == 0 || IsSpace(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

size_t SkipSpace(std::string_view line, size_t at) {
    while (at < line.size() && IsSpace(line[at])) ++at;
    return at;
}

// The next word from `at` (a bare run of non-spaces, or "a quoted text" with \" and \\);
// false with `why` set on an unterminated quote.
bool NextWord(std::string_view line, size_t& at, Word& word, std::string& why) {
    // At the end of the line this gives an empty, unquoted word and still returns true, so
    // ParseLine looks for remaining text before it asks for another argument.
    at = SkipSpace(line, at);
    word = {};
    if (at < line.size() && line[at] == '"') {
        word.quoted = true;
        for (++at; at < line.size(); ++at) {
            char c = line[at];
            if (c == '"') {
                // Moves past the closing quote; the next word may start right there, so `"a"b` is
                // two words.
                ++at;
                return true;
            }
            if (c == '\\' && at + 1 < line.size()) c = line[++at];
            word.text += c;
        }
        why = "a quoted text has no closing quote";
        return false;
    }
    while (at < line.size() && !IsSpace(line[at])) word.text += line[at++];
    return true;
}

// The lines of a script text that hold a command, without their comments, with their numbers.
class CommandLines {
public:
    // Only a view is kept, and the lines handed out point into it, so the text must outlive both.
    explicit CommandLines(std::string_view text) : text_(text) {}

    bool Next(std::string_view& content, int64_t& line) {
        while (at_ < text_.size()) {
            // The last line may lack a newline: find then gives npos, and the smaller of the two
            // is the text's size.
            size_t end = std::min(text_.find('\n', at_), text_.size());
            content = StripComment(text_.substr(at_, end - at_));
            at_ = end + 1;
            // Blank and comment lines are counted though not returned, so for "# a", an empty line
            // and "frames 2" the command comes with number 3.
            ++line_;
            if (SkipSpace(content, 0) < content.size()) {
                line = line_;
                return true;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
    int64_t line_ = 0;
};

// The rest of the stream; false when it could not be read (a folder, a read error). A file
// arrives in one allocation of its own size.
bool ReadScript(std::istream& in, std::string& text) {
    constexpr size_t kChunk = 1 << 16;
    for (bool sized = false;;) {
        const size_t at = text.size();
        text.resize(at + kChunk);
        in.read(text.data() + at, kChunk);
        // The last read is usually short; the text is cut back to what really arrived.
        text.resize(at + static_cast<size_t>(in.gcount()));
        // Tested before the general state, since a bad stream would also pass for one that has
        // simply ended.
        if (in.bad()) return false;
        if (!in) return true;
        // The size is asked for once, and only after a full first chunk, so a script shorter than
        // 64 KiB involves no seeking.
        if (!sized) {
            sized = true;
            const std::istream::pos_type here = in.tellg();
            if (here != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
                const std::istream::pos_type end = in.tellg();
                in.seekg(here);
                // The extra chunk leaves room for the last resize, which goes past the end of the
                // file. For 200000 bytes, 65536 are read and 134464 left, so 265536 are reserved;
                // the last round needs 262144.
                if (end != std::istream::pos_type(-1) && end > here)
                    text.reserve(text.size() + static_cast<size_t>(end - here) + kChunk);
            }
            // A failed tellg or seekg would otherwise leave the stream failed, and the next read
            // would be taken for the end of the script.
            in.clear(in.rdstate() & std::ios::badbit);  // a stream that cannot seek still reads
        }
    }
}

// The whole text must be the number: "12x", "+5", " 5" and values beyond 64 bits are all refused.
bool ParseInt(std::string_view text, int64_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Digits, perhaps after a '-'.
bool WrittenWhole(std::string_view text) {
    // Size doesn't matter here, so `load 99999999999` and `load -3` still count as build indexes
    // and are refused by range, not looked up as scene names.
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ParseNumber(std::string_view text, double& value) {
    auto [end, error] = ReadNumber(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

// ---- commands ----

enum class Op { Frames, Wait, Load, Press, Move, Release, Drag, Click, Key, Call, Set, EraseAll, Dump, Expect, Screenshot, Autoplay, Quit };

// ParseLine takes the argument counts and the wording of its faults from these rows. A new command
// needs an Op, a row and a case in Execute, a case in ParseLine if its words must be decoded, and
// a place in AsInput if it does more than input can: that list names the exceptions, so an Op left
// out of it counts as input.
struct CommandSpec {
    const char* name;
    Op op;
    size_t minWords, maxWords;  // arguments after the command name
    const char* usage;
};

constexpr CommandSpec kCommands[] = {
    {"frames", Op::Frames, 1, 1, "frames N"},
    {"wait", Op::Wait, 1, 1, "wait SECONDS"},
    {"load", Op::Load, 1, 1, "load NAME|INDEX"},
    {"press", Op::Press, 2, 2, "press X Y"},
    {"move", Op::Move, 2, 2, "move X Y"},
    {"release", Op::Release, 0, 0, "release"},
    {"drag", Op::Drag, 5, 5, "drag X0 Y0 X1 Y1 SECONDS"},
    {"click", Op::Click, 1, 1, "click NAME_OR_TAG"},
    {"key", Op::Key, 1, 1, "key Escape|Back"},
    {"call", Op::Call, 2, 3, "call TARGET OPERATION [ARG]"},
    {"set", Op::Set, 2, 2, "set KEY VALUE"},
    {"erase-all", Op::EraseAll, 0, 0, "erase-all"},
    {"dump", Op::Dump, 0, 0, "dump"},
    {"expect", Op::Expect, 2, 2, "expect JSON_POINTER VALUE"},
    {"screenshot", Op::Screenshot, 1, 1, "screenshot FILE"},
    {"autoplay", Op::Autoplay, 0, 1, "autoplay [THROWS]"},
    {"quit", Op::Quit, 0, 0, "quit"},
};

struct Command {
    Op op = Op::Quit;
    std::vector<Word> words;   // the arguments as written
    std::vector<double> numbers;
    // Also autoplay's number of throws, with -1 when the script gives none.
    int64_t count = 0;         // frames, set's value, load's index (-1: by name)
    KeyCode key = KeyCode::Escape;  // key's
    // Stays at its default for a call without an argument.
    OperationArg argument;     // call's
    json::json_pointer pointer;
    json expected;
};

const char* NameOf(Op op) {
    for (auto& spec : kCommands)
        if (spec.op == op) return spec.name;
    return "?";
}

// What a player's input could do too (or only looks): a replay repeats it.
bool AsInput(Op op) { return op != Op::Load && op != Op::Set && op != Op::EraseAll && op != Op::Call; }

const CommandSpec* FindSpec(std::string_view name) {
    for (auto& spec : kCommands)
        if (name == spec.name) return &spec;
    return nullptr;
}

std::string Quote(std::string_view text) {
    std::string quoted;  // not "\"" + text + "\"": g++ 12 warns falsely on that at -O3 (-Wrestrict)
    quoted.reserve(text.size() + 2);
    return quoted.append(1, '"').append(text).append(1, '"');
}

// An expected value, nested no deeper than scene data may be (comparing it and printing a
// mismatch recurse through it); false with `why` otherwise.
bool ParseExpected(std::string_view text, json& value, std::string& why) {
    // The flag stays set once raised, so everything after the first value that is too deep is
    // refused as well.
    bool tooDeep = false;
    json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
        tooDeep = tooDeep || depth > Json::kMaxDepth;
        return !tooDeep;
    };
    // With exceptions off, malformed text gives a discarded value. Values refused by `limit` are
    // discarded too, so the depth is tested first; otherwise well-formed but deep text would be
    // reported as no JSON.
    value = json::parse(text, limit, false);
    if (tooDeep) {
        why = "expect: the value is nested deeper than " + std::to_string(Json::kMaxDepth) + " levels";
        return false;
    }
    if (value.is_discarded()) {
        why = "expect: " + std::string(text) + " is not a JSON value (like 3, true, \"LEVEL1\" or [1, 2])";
        return false;
    }
    return true;
}

// Fills `command` from one line (already without its comment); false with `why` when malformed.
bool ParseLine(std::string_view line, Command& command, std::string& why) {
    size_t at = 0;
    Word name;
    if (!NextWord(line, at, name, why)) return false;
    // A quoted name is no command, so `"quit"` is reported as unknown.
    const CommandSpec* spec = name.quoted ? nullptr : FindSpec(name.text);
    if (!spec) {
        why = "unknown command " + Quote(name.text);
        return false;
    }
    command.op = spec->op;

    // `expect` takes a pointer and then the rest of the line as JSON text.
    size_t wordLimit = spec->op == Op::Expect ? 1 : spec->maxWords + 1;
    Word word;
    // Reading stops one word past the maximum, which is enough to refuse the line. For `expect`
    // only the pointer is read here, as its value may hold spaces and quotes that must reach the
    // JSON parser untouched.
    while (command.words.size() < wordLimit && SkipSpace(line, at) < line.size()) {
        if (!NextWord(line, at, word, why)) return false;
        command.words.push_back(word);
    }
    std::string_view rest = line.substr(SkipSpace(line, at));
    // For `expect` whatever text is left counts as one argument: `expect /a [1, 2]` has two,
    // `expect /a` one and is refused. Past this check the cases below may index `words` up to the
    // command's minimum.
    size_t given = command.words.size() + (spec->op == Op::Expect && !rest.empty() ? 1 : 0);
    if (given < spec->minWords || given > spec->maxWords) {
        why = std::string(spec->name) + " takes " +
              (spec->minWords == spec->maxWords ? std::to_string(spec->minWords)
                                                : std::to_string(spec->minWords) + " or " + std::to_string(spec->maxWords)) +
              " argument" + (spec->maxWords == 1 ? "" : "s") + ", got " + std::to_string(given) + " (usage: " + spec->usage + ")";
        return false;
    }

    // `what` completes the sentence "... is not", so it must name the wanted value together with
    // its range.
    auto wholeNumber = [&](size_t i, int64_t& value, int64_t min, int64_t max, const char* what) {
        if (ParseInt(command.words[i].text, value) && value >= min && value <= max) return true;
        why = std::string(spec->name) + ": " + Quote(command.words[i].text) + " is not " + what;
        return false;
    };
    // Each call starts at word 0, which keeps numbers[i] and words[i] the same argument;
    // notNegative counts on that.
    auto numbers = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            double v = 0;
            if (!ParseNumber(command.words[i].text, v)) {
                why = std::string(spec->name) + ": " + Quote(command.words[i].text) + " is not a number";
                return false;
            }
            command.numbers.push_back(v);
        }
        return true;
    };
    // Reads `numbers`, so it has to come after a successful numbers(), as the && in the cases
    // ensures.
    auto notNegative = [&](size_t i) {
        if (command.numbers[i] >= 0) return true;
        why = std::string(spec->name) + ": the time " + command.words[i].text + " is negative";
        return false;
    };

    switch (spec->op) {
        case Op::Frames:
            return wholeNumber(0, command.count, 0, INT32_MAX, "a whole number of frames (0 or more)");
        case Op::Wait:
            return numbers(0, 1) && notNegative(0);
        case Op::Load:
            // A bare whole number is a build index, however long; anything else (quoted digits too) a name.
            if (command.words[0].quoted || !WrittenWhole(command.words[0].text)) {
                // Makes Execute load by name; a real index is never negative.
                command.count = -1;
                return true;
            }
            return wholeNumber(0, command.count, 0, INT32_MAX, "a build index (0 to 2147483647)");
        case Op::Press:
        case Op::Move:
            return numbers(0, 2);
        case Op::Drag:
            return numbers(0, 5) && notNegative(4);
        case Op::Call:
            if (command.words.size() == 3) {
                const Word& arg = command.words[2];
                int64_t i = 0;
                // Only a bare whole number that fits an int is passed as one. 5 becomes an int,
                // while "5" in quotes, 1.5 and 4000000000 go through as text.
                if (!arg.quoted && ParseInt(arg.text, i) && i >= INT32_MIN && i <= INT32_MAX)
                    command.argument = static_cast<int>(i);
                else
                    command.argument = arg.text;
            }
            return true;
        case Op::Key:
            // Key names are taken only as bare words.
            if (auto key = KeyNamed(command.words[0].text); key && !command.words[0].quoted) {
                command.key = *key;
                return true;
            }
            why = "key: " + Quote(command.words[0].text) + " is not a key (Escape or Back)";
            return false;
        case Op::Autoplay:
            command.count = -1;
            // Without an argument the -1 set above stays and is what the installed player gets.
            return command.words.empty() || wholeNumber(0, command.count, 1, INT32_MAX, "a whole number of throws (1 or more)");
        case Op::Set:
            return wholeNumber(1, command.count, INT32_MIN, INT32_MAX, "a whole number (32-bit)");
        case Op::Expect:
            try {
                // A pointer that isn't empty must begin with a slash, or the constructor throws.
                // An empty one, written "", stands for the whole dump.
                command.pointer = json::json_pointer(command.words[0].text);
            } catch (const json::exception&) {
                why = "expect: " + Quote(command.words[0].text) + " is not a JSON pointer (like /store/LEVEL or /objects/0/name)";
                return false;
            }
            return ParseExpected(rest, command.expected, why);
        default:
            return true;
    }
}

// Numbers match within a small tolerance, containers element by element.
bool Matches(const json& expected, const json& actual) {
    // Integers and fractions compare as doubles, so 3 matches 3.0. Up to a size of 1 the leeway is
    // 0.0001, above that it grows with the expected value: 1280 allows 0.128 either way.
    if (expected.is_number() && actual.is_number()) {
        double e = expected.get<double>(), a = actual.get<double>();
        return std::abs(e - a) <= 1e-4 * std::max(1.0, std::abs(e));
    }
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], actual[i])) return false;
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        // With equal sizes, finding each expected key is enough to know that there is no extra one
        // in `actual`.
        if (expected.size() != actual.size()) return false;
        for (auto& [key, value] : expected.items())
            if (!actual.contains(key) || !Matches(value, actual[key])) return false;
        return true;
    }
    // Strings, booleans and null must be equal exactly, and values of different kinds never match.
    return expected == actual;
}

// ---- running ----

class Execution {
public:
    Execution(Engine& engine, std::ostream& errors, const std::string& fileName, std::ostream& out)
        : engine_(engine), errors_(errors), fileName_(fileName), out_(out) {}

    // The lines of a checked script, each read again as its turn comes.
    int Run(std::string_view text) {
        CommandLines lines(text);
        std::string_view content;
        std::string why;
        // Next writes straight into line_, so a Fail from anywhere below names the line being run.
        while (lines.Next(content, line_)) {
            Command c;
            if (!ParseLine(content, c, why)) {  // it passed the check: the same text reads the same
                Fail() << why << '\n';
                return ScriptRunner::kFailed;
            }
            // Quit ends the run here, before Execute sees it.
            if (c.op == Op::Quit) return ScriptRunner::kDone;
            if (!Execute(c)) return ScriptRunner::kFailed;
            // Looked at after the command has succeeded, so a game that quits or a closed window
            // ends the script as done, with the lines left over not run.
            if (Stopped()) break;
        }
        return ScriptRunner::kDone;
    }

private:
    std::ostream& Fail() { return errors_ << fileName_ << ':' << line_ << ": "; }

    // The game asked to quit, or the window was closed.
    bool Stopped() { return engine_.quitRequested() || engine_.backend().closeRequested(); }

    // One frame through the backend; the script's pointer, once it has set one, replaces the
    // device's so a window's mouse does not fight the script.
    float BeginFrame() { return engine_.backend().BeginFrame(engine_, engine_.pointer()); }
    // Split from BeginFrame because `wait` and `drag` need the frame's length before the frame is
    // run. The script's pointer is written in between: BeginFrame is given the same pointer state,
    // so anything written earlier could be replaced by the device's.
    void FinishFrame(float dt) {
        if (pointerSet_) {
            engine_.pointer().deviceHeld = held_;
            engine_.pointer().devicePosition = position_;
        }
        engine_.Frame(dt);
    }
    void Frame() { FinishFrame(BeginFrame()); }
    // The state is remembered, so after `press` a `wait` keeps the button down at that spot until
    // a later command changes it. pointerSet_ is not cleared again: after `release` the pointer
    // still belongs to the script.
    void PointerFrame(bool held, Vec2 position) {
        pointerSet_ = true;
        held_ = held;
        position_ = position;
        Frame();
    }

    static Vec2 At(const Command& c, size_t i) {
        return {static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])};
    }

    bool Execute(const Command& c) {
        switch (c.op) {
            case Op::Frames:
                // Stopped is asked before each frame, so nothing runs on after the game has asked
                // to quit.
                for (int64_t i = 0; i < c.count && !Stopped(); ++i) Frame();
                return true;
            case Op::Wait: {
                // Frame time, not the game clock: a paused game's clock stands still.
                double elapsed = 0;
                // The small slack absorbs rounding in the sum: 0.9999999 of a 1 second wait counts
                // as done and doesn't cost another frame. `wait 0` runs no frame.
                while (elapsed + 1e-6 < c.numbers[0] && !Stopped()) {
                    float dt = BeginFrame();
                    elapsed += dt;
                    FinishFrame(dt);
                }
                return true;
            }
            case Op::Load: {
                bool known = c.count >= 0 ? engine_.LoadScene(static_cast<int>(c.count)) : engine_.LoadScene(c.words[0].text);
                if (!known) {
                    Fail() << "load: no scene " << Quote(c.words[0].text) << " in the build list\n";
                    return false;
                }
                Frame();  // the load happens at the end of this frame
                Frame();  // the new scene's first frame: its objects are set up
                return true;
            }
            case Op::Press: PointerFrame(true, At(c, 0)); return true;
            // Keeps the button as it was, so between `press` and `release` this drags; `release`
            // in turn keeps the position.
            case Op::Move: PointerFrame(held_, At(c, 0)); return true;
            case Op::Release: PointerFrame(false, position_); return true;
            case Op::Drag: Drag(At(c, 0), At(c, 2), c.numbers[4]); return true;
            case Op::Click: return Click(c.words[0].text);
            case Op::Key:
                // The key is handed over before the frame that is to react to it.
                engine_.backend().PressKey(engine_, c.key);
                Frame();
                return true;
            case Op::Call: return Call(c);
            // No frame is run for a change to the store. The cast loses nothing, as ParseLine has
            // held the value to 32 bits.
            case Op::Set: engine_.store().Set(c.words[0].text, static_cast<int32_t>(c.count)); return true;
            case Op::EraseAll: engine_.store().EraseAll(); return true;
            case Op::Dump:
                // Keys of a save written elsewhere need not be UTF-8; they show with U+FFFD, not stop the script.
                out_ << FreshDump().dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
                // The sounds have been reported, so the next dump starts with an empty list.
                audio_ = json::array();
                // The flush above pushes the text out first, so a closed or full output shows up
                // on this line and not at some later command.
                if (out_) return true;
                Fail() << "dump: could not write the dump (the output is closed or full)\n";
                return false;
            case Op::Expect: return Expect(c);
            case Op::Screenshot:
                if (engine_.backend().Screenshot(engine_, c.words[0].text)) return true;
                Fail() << "screenshot: could not write " << c.words[0].text << '\n';
                return false;
            case Op::Autoplay: return RunAutoplay(c);
            case Op::Quit: return true;
        }
        return true;
    }

    // Audio played since the last `dump` (an `expect` looks at it without taking it).
    json FreshDump() {
        json d = Dump(engine_);
        // Sounds from each look at the game are added up, so an index in /audio counts from the
        // last `dump`, not from the last `expect`.
        for (auto& played : d["audio"]) audio_.push_back(played);
        d["audio"] = audio_;
        return d;
    }

    void Drag(Vec2 from, Vec2 to, double seconds) {
        PointerFrame(true, from);
        double elapsed = 0;
        // With 0 seconds the loop is skipped, so the division below never meets a zero: the
        // pointer goes down at `from` and up at `to`.
        while (elapsed + 1e-6 < seconds && !Stopped()) {
            float dt = BeginFrame();
            elapsed += dt;
            // The last frame may overshoot, hence the cap: for 0.05 s in frames of 0.02 s the
            // fractions are 0.4, 0.8 and 1, not 1.2.
            float f = static_cast<float>(std::min(1.0, elapsed / seconds));
            // Set between BeginFrame and FinishFrame, so this very frame sees the new position,
            // with the button still held from the first PointerFrame.
            position_ = from + (to - from) * f;
            FinishFrame(dt);
        }
        if (!Stopped()) PointerFrame(false, to);
    }

    // Where a click on the object lands: its widget's centre, or where the camera shows it.
    bool ClickPoint(GameObject& o, Vec2& point) {
        // An object with a widget is left wholly to the UI; the camera isn't tried if that finds
        // no point.
        if (o.GetComponent<Widget>()) return engine_.ui().ClickPointOf(o, point);
        Camera* camera = engine_.mainCamera();
        if (!camera) return false;
        point = camera->WorldToScreenPoint(o.transform.position());
        // The edges count as on the canvas. The margins of a wider screen don't, though the camera
        // draws there.
        return point.x >= 0 && point.x <= kCanvasWidth && point.y >= 0 && point.y <= kCanvasHeight;
    }

    bool Click(const std::string& nameOrTag) {
        GameObject* o = engine_.Find(nameOrTag);
        // A name goes before a tag, here as in Call.
        if (!o) o = engine_.FindWithTag(nameOrTag);
        if (!o) {
            Fail() << "click: no object named or tagged " << Quote(nameOrTag) << '\n';
            return false;
        }
        Vec2 point;
        if (!ClickPoint(*o, point)) {
            Fail() << "click: " << Quote(o->name) << " is not on the screen\n";
            return false;
        }
        // Down and up take one frame each, so the game sees both changes. The pointer then stays
        // at this point.
        PointerFrame(true, point);
        PointerFrame(false, point);
        return true;
    }

    static std::string ArgumentText(const OperationArg& arg) {
        if (auto* i = std::get_if<int>(&arg)) return " " + std::to_string(*i);
        if (auto* s = std::get_if<std::string>(&arg)) return " " + Quote(*s);
        return "";
    }

    bool Call(const Command& c) {
        const std::string& target = c.words[0].text;
        const std::string& operation = c.words[1].text;
        std::vector<Component*> candidates;
        GameObject* o = engine_.Find(target);
        if (!o) o = engine_.FindWithTag(target);
        if (o) {
            // A class name is tried only when no object has the target as its name or tag, so an
            // object hides a component class that is called the same.
            for (auto& component : o->components()) candidates.push_back(component.get());
        } else if (const ComponentType* type = FindComponentType(target)) {
            if (Component* component = RepresentativeOf(engine_, *type)) candidates.push_back(component);
        }
        if (candidates.empty()) {
            Fail() << "call: no object, tag or live component class " << Quote(target) << '\n';
            return false;
        }
        bool badArgument = false;
        // The operation may add components, so by index.
        for (size_t i = 0; i < candidates.size(); ++i) {
            // The components are asked in order and the first to carry out the operation ends the
            // search; the others aren't called.
            CallResult result = candidates[i]->Call(operation, c.argument);
            if (result == CallResult::Done) return true;
            // Remembered so that the message can tell an operation that exists but refuses the
            // argument from one that no candidate has.
            badArgument |= result == CallResult::BadArgument;
        }
        if (badArgument)
            Fail() << "call: " << target << '.' << operation << " does not take the argument" << ArgumentText(c.argument) << '\n';
        else
            Fail() << "call: " << Quote(target) << " has no operation " << Quote(operation) << '\n';
        return false;
    }

    bool RunAutoplay(const Command& c) {
        const AutoplayHandler& play = InstalledAutoplay();
        if (!play) {
            Fail() << "autoplay: no player is installed in this program\n";
            return false;
        }
        // The player runs its own frames through this and must stop once it returns false. Stopped
        // is asked before and after the frame: a stopped game gets no further one, and a stop
        // during the frame is reported at once.
        ScriptPointerFrame frame = [this](bool held, Vec2 at) {
            if (Stopped()) return false;
            PointerFrame(held, at);
            return !Stopped();
        };
        // An empty text means success; anything else is the reason for the failure.
        std::string why = play(engine_, frame, static_cast<int>(c.count));
        if (why.empty()) return true;
        Fail() << "autoplay: " << why << '\n';
        return false;
    }

    bool Expect(const Command& c) {
        json d = FreshDump();
        // Empty means that there is no such field, which is not the same as a field holding null:
        // `expect /x null` fails when x is absent.
        std::optional<json> actual;
        try {
            // A pointer that can't be followed may give false or throw; both leave `actual` empty
            // and end in the message below.
            if (d.contains(c.pointer)) actual = d.at(c.pointer);
        } catch (const json::exception&) {
        }
        if (actual && Matches(c.expected, *actual)) return true;
        Fail() << "expect " << c.pointer.to_string() << ": expected " << c.expected.dump() << ", got "
               << (actual ? actual->dump() : std::string("nothing (no such field in the dump)")) << '\n';
        return false;
    }

    Engine& engine_;
    std::ostream& errors_;
    // A reference like the others, so the name must outlive the run.
    const std::string& fileName_;
    std::ostream& out_;
    int64_t line_ = 0;
    json audio_ = json::array();
    bool pointerSet_ = false;
    bool held_ = false;
    Vec2 position_;
};

// Why a line's output file may not be written: no regular file, or the save itself.
std::string RefusedOutput(Engine& engine, const Command& command) {
    // `screenshot` is the only command that names an output file. ParseLine must have accepted the
    // line first, so that words[0] is there.
    if (command.op != Op::Screenshot) return "";
    const std::string& path = command.words[0].text;
    const std::string why = SaveFile::WhyNotAnOutput(engine.store().path(), path);
    return why.empty() ? "" : "screenshot: " + path + ": " + why;
}

}  // namespace

// Replaces whatever was installed before; with an empty handler `autoplay` fails as if none had
// been set.
void SetAutoplayHandler(AutoplayHandler handler) { InstalledAutoplay() = std::move(handler); }

ScriptRunner::ScriptRunner(Engine& engine) : ScriptRunner(engine, std::cerr) {}
// Both the engine and the stream for faults are only referred to and must outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& errors) : engine_(engine), errors_(errors) {}

int ScriptRunner::Run(std::istream& script, const std::string& fileName, std::ostream& out) {
    std::string text;
    // A script that can't be read gives the same result as a malformed one, without a line number.
    if (!ReadScript(script, text)) {
        errors_ << fileName << ": cannot read the script\n";
        return kBadScript;
    }
    return RunText(text, fileName, out);
}

int ScriptRunner::RunText(std::string_view text, const std::string& fileName, std::ostream& out) {
    // Every line is checked before the first runs; only the text is kept, not a parsed copy of
    // it (a long script would take many times its size).
    CommandLines lines(text);
    std::string_view content;
    int64_t line = 0;
    std::string why;
    bool bad = false;
    while (lines.Next(content, line)) {
        // Made anew for each line, because ParseLine appends to the words and numbers it finds.
        Command command;
        if (!ParseLine(content, command, why)) {
            errors_ << fileName << ':' << line << ": " << why << '\n';
            // The pass goes on after a fault, so one run reports all bad lines, including those
            // after a `quit`.
            bad = true;
        } else if (const std::string refused = RefusedOutput(engine_, command); !refused.empty()) {
            errors_ << fileName << ':' << line << ": " << refused << '\n';
            bad = true;
        } else if (refuseNonInput_ && !AsInput(command.op)) {
            errors_ << fileName << ':' << line << ": " << NameOf(command.op)
                    << " changes the game other than as input does; a recorded run (--record) may not, as its "
                       "replay repeats only the input\n";
            bad = true;
        }
    }
    if (bad) return kBadScript;
    // Each run has its own Execution, so the pointer and the gathered sounds don't carry over from
    // one script to the next.
    return Execution(engine_, errors_, fileName, out).Run(text);
}

}  // namespace df

/*
 * Fills a component's fields from JSON and, when given a tape, records each value so that the same
 * fields can be filled again without the JSON. Both directions are visitors over the component's
 * Fields: the reader keeps a stack of current values and a stack of path steps for its error
 * messages, while the player takes the tape's entries strictly in order. The two must therefore
 * stay in step, entry for entry and type for type. References are resolved in neither pass; the
 * player hands them on as pending ones.
 */
#include "platform/FieldReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/GameObject.h"

namespace df {

// ---- replaying a tape ----

class FieldPlayer : public FieldVisitor {
public:
    FieldPlayer(const FieldTape& tape, std::vector<PendingRef>& refs, GameObject* scope)
        : entries_(tape.entries_), refs_(refs), scope_(scope) {}

    bool reading() const override { return true; }
    void Visit(bool& v) override { v = Next<bool>(); }
    void Visit(int32_t& v) override { v = Next<int32_t>(); }
    void Visit(float& v) override { v = Next<float>(); }
    void Visit(std::string& v) override { v = Next<std::string>(); }
    void Visit(Vec2& v) override { v = Next<Vec2>(); }
    void Visit(Vec3& v) override { v = Next<Vec3>(); }
    void Visit(Color& v) override { v = Next<Color>(); }
    void Visit(Template& v) override { v = Next<Template>(); }
    void Visit(Sprite& v) override { v = Next<Sprite>(); }
    void Visit(AudioClip& v) override { v = Next<AudioClip>(); }
    void Visit(Clip& v) override { v = Next<Clip>(); }
    // The pending entry points at the tape's own RefSource and at the component's field, so the
    // tape must not change and the component must not move until the reference is resolved. An
    // empty path stands for null and leaves the reference reset.
    void Visit(Ref<GameObject>& ref) override {
        const RefSource& source = Next<RefSource>();
        ref.reset();
        if (!source.path.empty()) refs_.push_back({&source, &ref, {}, scope_});
    }
    using FieldVisitor::Visit;

protected:
    // The recorded count is 1 for a field the data gave and 0 for one it lacked; on 0 the field
    // keeps the value the component already has.
    bool EnterField(const char*) override { return Next<FieldTape::Count>().n != 0; }
    void LeaveField() override {}
    size_t BeginList(size_t) override { return Next<FieldTape::Count>().n; }
    void EnterIndex(size_t) override {}
    void LeaveIndex() override {}
    void EndList() override {}
    void BeginRecord() override {}
    void EndRecord() override {}
    void VisitComponentRef(Component*, std::function<bool(GameObject&)> assign) override {
        const RefSource& source = Next<RefSource>();
        if (!source.path.empty()) refs_.push_back({&source, nullptr, std::move(assign), scope_});
    }

private:
    // Hands out the next entry by reference into the tape. Fields has to visit the same types in
    // the same order as when the tape was recorded, as std::get throws on an entry of another
    // type.
    template <class T>
    const T& Next() {
        return std::get<T>(entries_[next_++]);
    }
    const std::vector<FieldTape::Entry>& entries_;
    size_t next_ = 0;
    std::vector<PendingRef>& refs_;
    GameObject* scope_;
};

void FieldTape::Play(Component& component, std::vector<PendingRef>& refs, GameObject* scope) const {
    FieldPlayer player(*this, refs, scope);
    component.Fields(player);
}

// ---- reading from JSON ----

FieldReader::FieldReader(const Json& object, std::string path, const DataNames& names, FieldTape* tape,
                         std::vector<std::string> ownKeys)
    : root_(object), path_(std::move(path)), names_(names), tape_(tape), ownKeys_(std::move(ownKeys)) {
    // With the root at the bottom of the stack, an error raised before a field is entered still
    // has a value to point at.
    values_.push_back(&root_);
}

void FieldReader::Read(Component& component, const std::string& typeName) {
    // Set before the visit, because EndRecord names the type when the outermost object has an
    // unknown field.
    typeName_ = typeName;
    Visit(component);
}

// Joins the starting path and the steps: "hero" with the steps speed and index 1 gives
// "hero.speed[1]". With an empty starting path the first key gets no leading dot.
std::string FieldReader::Path() const {
    std::string p = path_;
    for (const Step& s : steps_) {
        if (s.key) {
            if (!p.empty()) p += '.';
            p += s.key;
        } else {
            p += '[' + std::to_string(s.index) + ']';
        }
    }
    return p;
}

// Throws, so the checks in the methods below need no return after it. The stacks stay as they were
// at the error, which means a reader that has failed is not to be used again.
void FieldReader::Fail(const Json& at, const std::string& what) const {
    std::string path = Path();
    throw DataError(at.Where() + ": " + (path.empty() ? "" : path + ": ") + what);
}

void FieldReader::Expected(const std::string& what) const {
    Fail(current(), "expected " + what + ", got " + current().Describe());
}

// Each visited value has to be put exactly once, or the player would hand the following fields the
// wrong entries. Without a tape the value is only read.
template <class T>
void FieldReader::Put(T value) {
    if (tape_) tape_->entries_.emplace_back(std::move(value));
}

bool FieldReader::EnterField(const char* name) {
    if (records_.empty()) return false;
    RecordFrame& r = records_.back();
    // The name is noted even when the data lacks the field, so that EndRecord can list what would
    // have been accepted. Only the pointer is kept, here and in steps_, so the text must outlive
    // the record.
    r.fields.push_back(name);
    const auto& keys = r.value->keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != name) continue;
        // The search stops at the first match; a second key of the same name would stay unused and
        // be refused by EndRecord.
        r.used[i] = true;
        values_.push_back(&r.value->items()[i]);
        steps_.push_back({name, 0});
        Put(FieldTape::Count{1});
        return true;
    }
    Put(FieldTape::Count{0});
    return false;
}

void FieldReader::LeaveField() {
    values_.pop_back();
    steps_.pop_back();
}

size_t FieldReader::BeginList(size_t) {
    // Replaces the table description on top of the stack with the list built from it, so elements
    // are then visited as if they had been written in place. The stack holds a pointer into
    // madeLists_, whose elements must therefore stay where they are during the visit.
    if (current().isObject()) values_.back() = &ListFromTable(current());
    if (!current().isArray()) Expected("a list");
    size_t n = current().items().size();
    lists_.push_back({&current(), 0});
    Put(FieldTape::Count{n});
    return n;
}

// {"table": "levels/design.json", "member": "challenge"}: each row's member is one element (without
// "member", the whole row), kept where the row wrote it.
const Json& FieldReader::ListFromTable(const Json& source) {
    const Json* file = nullptr;
    const Json* member = nullptr;
    for (size_t i = 0; i < source.keys().size(); ++i) {
        const std::string& key = source.keys()[i];
        const Json& value = source.items()[i];
        // The step makes an error name the offending key; it is taken off again when the key is
        // accepted.
        steps_.push_back({key.c_str(), 0});
        if (key == "table" && value.isString())
            file = &value;
        else if (key == "member" && value.isString())
            member = &value;
        else if (key == "table" || key == "member")
            Fail(value, "expected a text in quotes, got " + value.Describe());
        else
            Fail(value, "unknown key; a list read from a table has \"table\" and \"member\"");
        steps_.pop_back();
    }
    if (!file) Expected("a list, or {\"table\": file, \"member\": name} to read one from a table");
    // Back on the path while the table is fetched, so that a problem with it is reported at the
    // "table" member.
    steps_.push_back({"table", 0});
    if (!names_.findTable) Fail(*file, "no tables here");
    const Json& rows = names_.findTable(*file, Path(), file->text());
    steps_.pop_back();
    Json& list = madeLists_.emplace_back(Json::Array(source));
    for (const Json& row : rows.items()) {
        const Json* element = member ? row.Find(member->text()) : &row;
        // Only reached with a member name, since without one the element is the row itself; member
        // is not null here. The error points at the row in the table and adds the path of the list
        // that reads it.
        if (!element)
            throw DataError(row.Where() + ": expected a " + QuoteJson(member->text()) + " member in this row (" +
                            Path() + " reads it)");
        list.items().push_back(*element);
    }
    return list;
}

void FieldReader::EnterIndex(size_t i) {
    ListFrame& l = lists_.back();
    // Counted so that EndList can tell whether elements were left over: two visits of a list of
    // three fail with "expected at most 2 elements, got 3".
    ++l.visited;
    values_.push_back(&l.value->items()[i]);
    steps_.push_back({nullptr, i});
}

void FieldReader::LeaveIndex() {
    values_.pop_back();
    steps_.pop_back();
}

void FieldReader::EndList() {
    ListFrame l = lists_.back();
    lists_.pop_back();
    // A fixed-size array visits fewer elements than the data has.
    if (l.visited < l.value->items().size())
        Fail(*l.value, "expected at most " + std::to_string(l.visited) + " elements, got " +
                           std::to_string(l.value->items().size()));
}

void FieldReader::BeginRecord() {
    if (!current().isObject()) Expected("an object");
    RecordFrame r{&current(), std::vector<bool>(current().keys().size(), false), {}};
    // The keys given to the constructor count as used in the outermost object only; the same key
    // inside a nested record is still an unknown field unless that record visits it.
    if (records_.empty())
        for (size_t i = 0; i < r.used.size(); ++i)
            for (const auto& own : ownKeys_)
                if (r.value->keys()[i] == own) r.used[i] = true;
    records_.push_back(std::move(r));
}

void FieldReader::EndRecord() {
    RecordFrame r = std::move(records_.back());
    // Taken before the pop, after which the size would be one less.
    bool outermost = records_.size() == 1;
    records_.pop_back();
    // Stops at the first key that nothing visited, which turns a misspelt field name into an error
    // instead of a silently kept default.
    for (size_t i = 0; i < r.used.size(); ++i) {
        if (r.used[i]) continue;
        std::string known;
        auto add = [&known](std::string_view name) {
            if (!known.empty()) known += ", ";
            known += name;
        };
        for (const char* f : r.fields)
            add(f);
        if (outermost)
            for (const auto& own : ownKeys_)
                if (own != "type") add(own);
        // Puts the unknown key at the end of the reported path.
        steps_.push_back({r.value->keys()[i].c_str(), 0});
        std::string what = "unknown field; ";
        if (outermost && !typeName_.empty())
            what += known.empty() ? typeName_ + " has no fields" : typeName_ + " has " + known;
        else
            what += known.empty() ? "no fields here" : "expected one of " + known;
        Fail(r.value->items()[i], what);
    }
}

void FieldReader::Visit(bool& v) {
    if (!current().isBool()) Expected("true or false");
    v = current().boolean();
    Put(v);
}

void FieldReader::Visit(int32_t& v) {
    if (!current().isNumber()) Expected("a whole number");
    double d = current().number();
    // 3.0 passes and 2.5 does not. NaN differs from itself and so fails here, while infinity
    // passes and is caught by the range check.
    if (std::floor(d) != d) Expected("a whole number");
    // Must come before the cast, as converting a double outside the int32_t range is undefined.
    if (d < INT32_MIN || d > INT32_MAX) Expected("a whole number from -2147483648 to 2147483647");
    v = static_cast<int32_t>(d);
    Put(v);
}

float FieldReader::Number(const Json& value) {
    if (!value.isNumber()) Fail(value, "expected a number, got " + value.Describe());
    // Compared as a double, before narrowing: 1e39 is a valid double but exceeds the largest
    // float, about 3.4e38.
    if (std::fabs(value.number()) > FLT_MAX)
        Fail(value, "expected a number within float range, got " + value.Describe());
    return static_cast<float>(value.number());
}

void FieldReader::Visit(float& v) {
    v = Number(current());
    Put(v);
}

void FieldReader::Visit(std::string& v) {
    if (!current().isString()) Expected("a text in quotes");
    v = current().text();
    Put(v);
}

void FieldReader::Visit(Vec2& v) {
    const Json& j = current();
    if (!j.isArray() || j.items().size() != 2) Expected("[x, y]");
    for (size_t i = 0; i < 2; ++i) {
        steps_.push_back({nullptr, i});
        (i == 0 ? v.x : v.y) = Number(j.items()[i]);
        steps_.pop_back();
    }
    Put(v);
}

void FieldReader::Visit(Vec3& v) {
    const Json& j = current();
    if (!j.isArray() || j.items().size() < 2 || j.items().size() > 3) Expected("[x, y] or [x, y, z]");
    float* parts[] = {&v.x, &v.y, &v.z};
    // With two elements z keeps the value it had. The tape still records all three coordinates, so
    // a replay writes that z as well.
    for (size_t i = 0; i < j.items().size(); ++i) {
        steps_.push_back({nullptr, i});
        *parts[i] = Number(j.items()[i]);
        steps_.pop_back();
    }
    Put(v);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldReader::Visit(Color& v) {
    const Json& j = current();
    const char* expected = "a colour [r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"";
    if (j.isString()) {
        const std::string& s = j.text();
        // Seven characters are three pairs of digits, nine are four.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(expected);
        float parts[4] = {1, 1, 1, 1};
        // Pair i starts at character 1 + 2i. "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and
        // 0, and alpha keeps its 1.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) Expected(expected);
            parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {parts[0], parts[1], parts[2], parts[3]};
    } else if (j.isArray() && (j.items().size() == 3 || j.items().size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.items().size(); ++i) {
            steps_.push_back({nullptr, i});
            parts[i] = Number(j.items()[i]);
            if (parts[i] < 0 || parts[i] > 1)
                Fail(j.items()[i], "expected a number from 0 to 1, got " + j.items()[i].Describe());
            steps_.pop_back();
        }
        v = {parts[0], parts[1], parts[2], parts[3]};
    } else {
        Expected(expected);
    }
    Put(v);
}

void FieldReader::Visit(Template& v) {
    const Json& j = current();
    if (j.isNull()) {
        v = Template();
    } else if (j.isString()) {
        // With no lookup function the name counts as not found. Null, by contrast, is accepted
        // above and clears the field.
        v = names_.findTemplate ? names_.findTemplate(j.text()) : Template();
        if (!v) Fail(j, "no template named " + QuoteJson(j.text()) + " in scenes/templates/");
    } else {
        Expected("a template name");
    }
    Put(v);
}

// Returns an empty path for null. The kind comes with its article, as in "a sprite", because it is
// set into the middle of the message.
std::string FieldReader::Asset(const char* kind) {
    const Json& j = current();
    if (j.isNull()) return {};
    if (!j.isString()) Expected(std::string("the path of ") + kind + " under assets/");
    // Checked before the existence test, so assetExists is not asked about a path that is absolute
    // or has a ".." segment.
    std::string problem = CheckDataPath(j.text());
    if (!problem.empty())
        Fail(j, std::string("expected the path of ") + kind + " under assets/, got " + j.Describe() + " (" +
                    problem + ")");
    if (!names_.assetExists || !names_.assetExists(j.text())) Fail(j, "no file assets/" + j.text());
    return j.text();
}

void FieldReader::Visit(Sprite& v) {
    v = Sprite(Asset("a sprite"));
    Put(v);
}

void FieldReader::Visit(AudioClip& v) {
    v = AudioClip(Asset("a sound"));
    Put(v);
}

void FieldReader::Visit(Clip& v) {
    const Json& j = current();
    if (j.isNull()) {
        v = Clip();
    } else if (j.isString()) {
        v = names_.findClip ? names_.findClip(j.text()) : Clip();
        if (!v) Fail(j, "no clip named " + QuoteJson(j.text()) + " in scenes/clips/");
    } else {
        Expected("a clip name");
    }
    Put(v);
}

// Checks only the form of the path, not whether the object exists. The place in the data goes
// along as text for whoever resolves the reference later.
RefSource FieldReader::Reference() {
    const Json& j = current();
    if (j.isNull()) return {};
    const char* expected = "an object name or a \"Parent/Child\" path";
    if (!j.isString() || j.text().empty()) Expected(expected);
    const std::string& p = j.text();
    // A slash at either end or a doubled one would mean an object with an empty name.
    if (p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos) Expected(expected);
    return {p, j.Where() + ": " + Path()};
}

// The reader itself leaves the reference empty; its source goes to the tape, and Play turns it
// into a pending one.
void FieldReader::Visit(Ref<GameObject>& ref) {
    ref.reset();
    Put(Reference());
}

void FieldReader::VisitComponentRef(Component*, std::function<bool(GameObject&)>) { Put(Reference()); }

// Returns what is wrong with the path, or an empty string when nothing is. Segments are compared
// whole, so "a..b" passes while "a/../b" does not.
std::string CheckDataPath(std::string_view path) {
    if (path.empty()) return "an empty path";
    if (path.front() == '/') return "an absolute path";
    if (path.find('\\') != std::string_view::npos) return "a backslash; write '/'";
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        // After a trailing slash start equals the path's length, which substr allows; the segment
        // is then empty, so "a/" is refused just as "a//b" is.
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (segment.empty()) return "an empty segment";
        if (segment == "..") return "a \"..\" segment";
        if (segment == ".") return "a \".\" segment";
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

}  // namespace df

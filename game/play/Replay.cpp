/*
 * Turns a recorded run into text and back: a header line, one line per frame, and an end line
 * repeating the frame count. ParseReplay hands each line to ReadHeader or ReadFrame, which calls
 * ReadEvent for the input; they report through one Reader per line, whose first fault becomes the
 * result's error. WriteReplay and EventJson produce the forms those readers accept, so a change to
 * a field or its order has to be made on both sides. LoadReplayFile and SaveReplayFile connect the
 * two to the disk.
 */
#include "game/play/Replay.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input/KeyCode.h"
#include "engine/reflect/ContentReport.h"
#include "game/play/LineReader.h"

namespace Game::Play {
namespace {

using Json = nlohmann::json;

const char* PointerKindName(Engine::PointerInput::Kind kind)
{
    switch (kind) {
    case Engine::PointerInput::Kind::Down: return "down";
    case Engine::PointerInput::Kind::Move: return "move";
    case Engine::PointerInput::Kind::Up: return "up";
    }
    return "move";
}

// Builds the array forms ReadEvent takes apart, such as ["down", 0, 540.0, 960.5] or ["focus", 0].
// Flags go out as 1 or 0 because Reader::Int refuses a JSON true or false.
Json EventJson(const ReplayEvent& event)
{
    switch (event.kind) {
    case ReplayEvent::Kind::Pointer:
        return Json::array({PointerKindName(event.pointer.kind), event.pointer.pointerId, event.pointer.position.x,
                            event.pointer.position.y});
    case ReplayEvent::Kind::Key: return Json::array({"key", static_cast<int>(event.key), event.down ? 1 : 0});
    case ReplayEvent::Kind::Focus: return Json::array({"focus", event.down ? 1 : 0});
    }
    return Json::array();
}

/// Reading with every fault turned into a message; nothing here throws.
class Reader {
public:
    explicit Reader(int line) : m_line(line) {}

    // Keeps only the first message, so a later failure can't hide the cause. It returns false so
    // that a caller can report and leave in one statement.
    bool Fail(const std::string& what)
    {
        if (m_error.empty()) m_error = Engine::ContentText("line {}: {}", m_line, what);
        return false;
    }
    const std::string& Error() const { return m_error; }

    // Takes a whole number within min..max, both ends included, and leaves `out` alone on failure.
    // A value written 1.0 is refused, since the JSON library holds it as floating point.
    bool Int(const Json& value, const char* what, long long min, long long max, long long& out)
    {
        if (!value.is_number_integer()) return Fail(Engine::ContentText("{} is not a whole number", what));
        // An unsigned value beyond the signed range would wrap when converted:
        // 18446744073709551615 would become -1, which is an allowed pointer id. Anything over 9e18
        // is therefore swapped for max + 1, which fails the check below; `max` must stay under the
        // largest long long.
        const long long v = value.is_number_unsigned() && value.get<unsigned long long>() > 9'000'000'000'000'000'000ull
                                ? max + 1
                                : value.get<long long>();
        if (v < min || v > max)
            return Fail(Engine::ContentText("{} is {}, outside {}..{}", what, v, min, max));
        out = v;
        return true;
    }
    bool Float(const Json& value, const char* what, float& out)
    {
        if (!value.is_number()) return Fail(Engine::ContentText("{} is not a number", what));
        const double v = value.get<double>();
        // The limit lies a little under the largest float, about 3.4e38, so the narrowing below
        // can't overflow.
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return Fail(Engine::ContentText("{} is not a finite number", what));
        out = static_cast<float>(v);
        return true;
    }
    bool String(const Json& object, const char* key, std::string& out)
    {
        auto it = object.find(key);
        if (it == object.end()) return Fail(Engine::ContentText("the header has no \"{}\"", key));
        if (!it->is_string()) return Fail(Engine::ContentText("\"{}\" is not a text", key));
        out = it->get<std::string>();
        return true;
    }
    // Hands back a pointer into `object`, good only while that JSON value lives. When null comes
    // back the error is already set, so callers just return false.
    const Json* Field(const Json& object, const char* key)
    {
        auto it = object.find(key);
        if (it == object.end()) {
            Fail(Engine::ContentText("no \"{}\"", key));
            return nullptr;
        }
        return &*it;
    }

private:
    int m_line;
    std::string m_error;
};

// Stops at the first fault, so `header` may be half filled on false. `frames` is written last, by
// the final check, and is then between 0 and MaxReplayFrames.
bool ReadHeader(const Json& json, Reader& reader, ReplayHeader& header, long long& frames)
{
    if (!json.is_object()) return reader.Fail("the header is not a JSON object");
    const Json* format = json.contains("orvik_replay") ? &json["orvik_replay"] : nullptr;
    if (!format) return reader.Fail("not an Orvik replay (the header has no \"orvik_replay\")");
    long long v = 0;
    if (!reader.Int(*format, "the format version", 1, 1'000'000, v)) return false;
    if (v != ReplayFormatVersion)
        return reader.Fail(Engine::ContentText("replay format {} is not the format this build reads ({})", v, ReplayFormatVersion));
    header.format = static_cast<int>(v);
    if (!reader.String(json, "build", header.build) || !reader.String(json, "scene", header.scene) ||
        !reader.String(json, "level_template", header.levelTemplate) ||
        !reader.String(json, "level_fingerprint", header.levelFingerprint) ||
        !reader.String(json, "scene_fingerprint", header.sceneFingerprint))
        return false;
    const Json* level = reader.Field(json, "level");
    // -1 is allowed because LevelIndexFor gives it for a scene with no level templates.
    if (!level || !reader.Int(*level, "\"level\"", -1, 1'000'000, v)) return false;
    header.level = static_cast<int>(v);
    const Json* store = reader.Field(json, "store");
    if (!store) return false;
    if (!store->is_object()) return reader.Fail("\"store\" is not an object of whole numbers");
    for (const auto& [key, value] : store->items()) {
        if (!reader.Int(value, ("store key \"" + key + "\"").c_str(), INT32_MIN, INT32_MAX, v)) return false;
        header.store[key] = static_cast<int>(v);
    }
    const Json* screen = reader.Field(json, "screen");
    if (!screen) return false;
    if (!screen->is_array() || screen->size() != 2) return reader.Fail("\"screen\" is not [width, height]");
    long long w = 0, h = 0;
    if (!reader.Int((*screen)[0], "the screen width", 1, 16384, w) || !reader.Int((*screen)[1], "the screen height", 1, 16384, h))
        return false;
    header.screenWidth = static_cast<int>(w);
    header.screenHeight = static_cast<int>(h);
    const Json* seed = reader.Field(json, "seed");
    if (!seed || !reader.Int(*seed, "\"seed\"", INT32_MIN, INT32_MAX, v)) return false;
    header.seed = static_cast<std::int32_t>(v);
    const Json* count = reader.Field(json, "frames");
    if (!count || !reader.Int(*count, "\"frames\"", 0, static_cast<long long>(MaxReplayFrames), frames)) return false;
    return true;
}

// Reads one array by its leading word; each form has a fixed length, tested before its other
// elements are indexed. On failure `event` may be partly filled, and ParseReplay then drops the
// whole replay.
bool ReadEvent(const Json& json, Reader& reader, ReplayEvent& event)
{
    if (!json.is_array() || json.empty() || !json[0].is_string()) return reader.Fail("an input event is not [\"kind\", ...]");
    const std::string kind = json[0].get<std::string>();
    long long v = 0;
    if (kind == "down" || kind == "move" || kind == "up") {
        if (json.size() != 4) return reader.Fail(Engine::ContentText("a pointer event is not [\"{}\", pointer, x, y]", kind));
        event.kind = ReplayEvent::Kind::Pointer;
        event.pointer.kind = kind == "down" ? Engine::PointerInput::Kind::Down
                             : kind == "up" ? Engine::PointerInput::Kind::Up
                                            : Engine::PointerInput::Kind::Move;
        if (!reader.Int(json[1], "a pointer id", -1, 255, v)) return false;
        event.pointer.pointerId = static_cast<int>(v);
        return reader.Float(json[2], "a pointer x", event.pointer.position.x) &&
               reader.Float(json[3], "a pointer y", event.pointer.position.y);
    }
    if (kind == "key") {
        if (json.size() != 3) return reader.Fail("a key event is not [\"key\", code, down]");
        event.kind = ReplayEvent::Kind::Key;
        if (!reader.Int(json[1], "a key code", 1, static_cast<long long>(Engine::KeyCodeCount) - 1, v)) return false;
        event.key = static_cast<Engine::KeyCode>(v);
        if (!reader.Int(json[2], "a key's down flag", 0, 1, v)) return false;
        event.down = v == 1;
        return true;
    }
    if (kind == "focus") {
        if (json.size() != 2) return reader.Fail("a focus event is not [\"focus\", focused]");
        event.kind = ReplayEvent::Kind::Focus;
        if (!reader.Int(json[1], "a focus flag", 0, 1, v)) return false;
        event.down = v == 1;
        return true;
    }
    return reader.Fail(Engine::ContentText("unknown input event \"{}\"", Engine::Cut{kind}));
}

// Only "dt" is required: a missing "in" means no input and a missing "pose" means none was
// recorded, which is how WriteReplay leaves them out.
bool ReadFrame(const Json& json, Reader& reader, ReplayFrame& frame)
{
    if (!json.is_object()) return reader.Fail("a frame is not a JSON object");
    const Json* delta = reader.Field(json, "dt");
    if (!delta || !reader.Float(*delta, "the frame delta", frame.delta)) return false;
    // Tested on the float, after narrowing: a delta such as 1e-60 is positive in the file but
    // becomes 0 here and is refused. Exactly 10 is still allowed.
    if (!(frame.delta > 0.0f) || frame.delta > 10.0f) return reader.Fail("the frame delta is not between 0 and 10 seconds");
    if (auto in = json.find("in"); in != json.end()) {
        if (!in->is_array()) return reader.Fail("\"in\" is not a list of input events");
        frame.events.resize(in->size());
        for (std::size_t i = 0; i < in->size(); ++i)
            if (!ReadEvent((*in)[i], reader, frame.events[i])) return false;
    }
    if (auto pose = json.find("pose"); pose != json.end()) {
        if (!pose->is_array() || pose->size() != 7) return reader.Fail("\"pose\" is not [x, y, z, qw, qx, qy, qz]");
        ReplayPose p;
        // The table fixes the order of the seven numbers, with w before x, y and z in the
        // rotation; WriteReplay lists them in the same order.
        float* values[7] = {&p.position.x, &p.position.y, &p.position.z, &p.rotation.w, &p.rotation.x, &p.rotation.y, &p.rotation.z};
        for (std::size_t i = 0; i < 7; ++i)
            if (!reader.Float((*pose)[i], "a pose value", *values[i])) return false;
        frame.pose = p;
    }
    return true;
}

}  // namespace

// Compares only the fields the kind uses: two Focus events with equal `down` are equal whatever
// their `key` holds.
bool ReplayEvent::operator==(const ReplayEvent& other) const
{
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::Pointer:
        return pointer.kind == other.pointer.kind && pointer.pointerId == other.pointer.pointerId &&
               pointer.position == other.pointer.position;
    case Kind::Key: return key == other.key && down == other.down;
    case Kind::Focus: return down == other.down;
    }
    return false;
}

// Works as a small state machine: `expected` below 0 means the header is still to come, afterwards
// it holds the header's frame count, and `ended` means the end line was accepted. The replay is
// built in a local and moved into the result only at the very end, so an error never comes with a
// partial replay.
ReplayParseResult ParseReplay(std::string_view bytes)
{
    ReplayParseResult result;
    Replay replay;
    long long expected = -1;
    bool ended = false;
    LineReader lines(bytes);
    std::string_view text;
    while (lines.Next(text)) {
        const int line = lines.Line();
        Reader reader(line);
        if (ended) {
            result.error = Engine::ContentText("line {}: text after the end line", line);
            return result;
        }
        Json json = Json::parse(text.begin(), text.end(), nullptr, false);
        if (json.is_discarded()) {
            result.error = Engine::ContentText("line {}: not valid JSON", line);
            return result;
        }
        if (expected < 0) {
            if (!ReadHeader(json, reader, replay.header, expected)) {
                result.error = reader.Error();
                return result;
            }
            // The header's count is only a claim at this point, so the space reserved is capped at
            // 1,000,000 frames; a longer run grows the vector as its lines arrive.
            replay.frames.reserve(static_cast<std::size_t>(std::min<long long>(expected, 1'000'000)));
            continue;
        }
        // Checked before the frame limit below, because the end line arrives when the count is
        // already full.
        if (json.is_object() && json.contains("end")) {
            long long count = 0;
            if (!reader.Int(json["end"], "the end line's frame count", 0, static_cast<long long>(MaxReplayFrames), count)) {
                result.error = reader.Error();
                return result;
            }
            // All three counts must agree. With a header of 3 and two frames read, an end line of
            // 2 fails the second test and an end line of 3 fails the first.
            if (count != static_cast<long long>(replay.frames.size()) || count != expected) {
                result.error = Engine::ContentText("line {}: the end line counts {} frames, the header {}, the file holds {}",
                                                   line, count, expected, replay.frames.size());
                return result;
            }
            ended = true;
            continue;
        }
        if (static_cast<long long>(replay.frames.size()) >= expected) {
            result.error = Engine::ContentText("line {}: more frames than the header's {}", line, expected);
            return result;
        }
        ReplayFrame frame;
        if (!ReadFrame(json, reader, frame)) {
            result.error = reader.Error();
            return result;
        }
        replay.frames.push_back(std::move(frame));
    }
    if (expected < 0) {
        result.error = "line 1: the file is empty";
        return result;
    }
    // A missing end line is how a cut file shows, even when the cut falls neatly between two lines
    // and each line read was valid.
    if (!ended) {
        result.error = Engine::ContentText("line {}: the file ends after {} of {} frames, without its end line (cut short?)",
                                           lines.Line(), replay.frames.size(), expected);
        return result;
    }
    result.replay = std::move(replay);
    return result;
}

std::string WriteReplay(const Replay& replay)
{
    const ReplayHeader& h = replay.header;
    Json header = Json::object();
    header["orvik_replay"] = h.format;
    header["build"] = h.build;
    header["scene"] = h.scene;
    header["level"] = h.level;
    header["level_template"] = h.levelTemplate;
    header["level_fingerprint"] = h.levelFingerprint;
    header["scene_fingerprint"] = h.sceneFingerprint;
    header["store"] = Json::object();
    for (const auto& [key, value] : h.store) header["store"][key] = value;
    header["screen"] = Json::array({h.screenWidth, h.screenHeight});
    header["seed"] = h.seed;
    // Taken from the frames vector, as is the end line's count, so both agree with the lines
    // written.
    header["frames"] = replay.frames.size();
    std::string text = header.dump() + "\n";
    for (const ReplayFrame& frame : replay.frames) {
        Json line = Json::object();
        // The float widens to double without loss and is printed with enough digits to read back
        // the same double, so the narrowing in Reader::Float restores the same float.
        line["dt"] = frame.delta;
        if (!frame.events.empty()) {
            Json in = Json::array();
            for (const ReplayEvent& event : frame.events) in.push_back(EventJson(event));
            line["in"] = std::move(in);
        }
        if (frame.pose) {
            const ReplayPose& p = *frame.pose;
            line["pose"] = Json::array({p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z});
        }
        text += line.dump();
        text += '\n';
    }
    text += Json{{"end", replay.frames.size()}}.dump() + "\n";
    return text;
}

ReplayParseResult LoadReplayFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, Engine::ContentText("Can't read the replay {}", path)};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ReplayParseResult result = ParseReplay(bytes.str());
    if (!result.replay) result.error = Engine::ContentText("The replay {} is damaged: {}", path, result.error);
    return result;
}

bool SaveReplayFile(const std::string& path, const Replay& replay, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Sits beside the target, so that the rename stays within one directory and needs no copy.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = Engine::ContentText("can't write {}", temporary);
            return false;
        }
        out << WriteReplay(replay);
        if (!out.flush()) {
            error = Engine::ContentText("can't write {}", temporary);
            return false;
        }
    }
    // Reached only after the block above has closed the stream, since Windows can refuse to rename
    // an open file. An existing target file is replaced.
    fs::rename(temporary, target, ec);
    if (ec) {
        error = Engine::ContentText("can't move {} to {}: {}", temporary, path, ec.message());
        return false;
    }
    return true;
}

}  // namespace Game::Play

/*
 * Works out what exactly is being played, as a build version, store values, a level list and
 * content fingerprints, and tells whether a replay still fits it. MakeHeader puts these together
 * for a scene and a store; CheckReplayCompatible builds a second header from the recorded one's
 * own scene and store and compares the two. A fingerprint covers a file and what it refers to,
 * found by following path-like strings through the JSON files. Files are looked up under the
 * application's content path. The store is PlayerPrefs, which UseMemoryStore switches over for the
 * whole program.
 */
#include "game/play/PlaySession.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentReport.h"
#include "engine/runtime/Application.h"
#include "engine/store/PlayerPrefs.h"

namespace Game::Play {
namespace {

using Json = nlohmann::json;

// Opened as binary so that line ends reach the fingerprint unconverted. An empty file counts as
// read; when the file can't be opened, `text` keeps its old value.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

std::string ContentFile(const std::string& relative) { return Engine::Application::ContentPath() + "/" + relative; }

/// The file a content reference names: "prefabs/x" is "prefabs/x.json", "models/x.gltf" itself.
std::string ResolveReference(const std::string& value)
{
    // Only text with a slash can name a file, which passes over plain words such as "GameManager"
    // without touching the disk; ".." is refused so that a reference stays inside the content
    // folder. The ".json" form is tried first, and the bare name only when it has a dot.
    if (value.find('/') == std::string::npos || value.find("..") != std::string::npos) return {};
    std::string text;
    if (ReadText(ContentFile(value + ".json"), text)) return value + ".json";
    if (value.find('.') != std::string::npos && ReadText(ContentFile(value), text)) return value;
    return {};
}

// Walks values only, so a path used as an object key is not followed. The set drops duplicates and
// sorts, which makes the order of hashing independent of where a reference stands in the file.
void CollectReferences(const Json& json, std::set<std::string>& out)
{
    if (json.is_string()) {
        if (std::string file = ResolveReference(json.get<std::string>()); !file.empty()) out.insert(file);
    } else if (json.is_structured()) {
        for (const Json& child : json) CollectReferences(child, out);
    }
}

// FNV-1a: xor first, then multiply, with the 64-bit overflow being part of the method. It
// continues from the given hash, so several texts can be chained. The loop variable is unsigned
// because a negative char would be sign-extended and flip the upper bits.
void Fnv(std::uint64_t& hash, const std::string& bytes)
{
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
}

// Depth-first search for the first GameManager with an m_levels array; one without such an array
// doesn't end the search. The result points into `json` and is valid only as long as that lives.
const Json* FindLevels(const Json& json)
{
    if (json.is_object()) {
        if (auto it = json.find("type"); it != json.end() && *it == "GameManager") {
            if (auto levels = json.find("m_levels"); levels != json.end() && levels->is_array()) return &*levels;
        }
    }
    if (json.is_structured())
        for (const Json& child : json)
            if (const Json* found = FindLevels(child)) return found;
    return nullptr;
}

}  // namespace

// Replays are compared with this text exactly, so changing it makes every replay recorded under
// the old one incompatible.
const std::string& BuildVersion()
{
    static const std::string version = "1.0.0";
    return version;
}

// ReadGameStore looks at these keys alone; a value kept under another key doesn't get into its
// result.
const std::vector<std::string>& GameStoreKeys()
{
    static const std::vector<std::string> keys{"Tutorial", "Level", "SkyBoxMaterials"};
    return keys;
}

// Keys that were never stored are left out and not given as 0, so the map can tell the two apart.
std::map<std::string, int> ReadGameStore()
{
    std::map<std::string, int> values;
    for (const std::string& key : GameStoreKeys())
        if (Engine::PlayerPrefs::HasKey(key)) values[key] = Engine::PlayerPrefs::GetInt(key);
    return values;
}

// The switch comes first so that the values go to the memory store and not to the player's own.
void UseMemoryStore(const std::map<std::string, int>& values)
{
    Engine::PlayerPrefs::UseMemory();
    for (const auto& [key, value] : values) Engine::PlayerPrefs::SetInt(key, value);
}

bool ReadLevelTemplates(const std::string& scene, std::vector<std::string>& templates, std::string& error)
{
    const std::string path = ContentFile("scenes/" + scene + ".json");
    std::string text;
    if (!ReadText(path, text)) {
        error = Engine::ContentText("can't read the scene file {}", path);
        return false;
    }
    // Parsing without exceptions: bad JSON comes back as a discarded value, which is tested next.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = Engine::ContentText("the scene file {} is not valid JSON", path);
        return false;
    }
    const Json* levels = FindLevels(json);
    if (!levels) {
        error = Engine::ContentText("the scene file {} has no GameManager with m_levels", path);
        return false;
    }
    // Emptied only once the list was found, so a failed call leaves the caller's vector as it was.
    templates.clear();
    // An entry without a prefab path is kept as its JSON text, for instance "null", so that
    // positions here stay equal to positions in m_levels.
    for (const Json& level : *levels) {
        if (level.is_object() && level.contains("prefab") && level["prefab"].is_string())
            templates.push_back(level["prefab"].get<std::string>());
        else
            templates.push_back(level.dump());
    }
    return true;
}

// Wraps in both directions. With 3 levels a stored 7 gives 1; a stored -1 gives -1 % 3 = -1, then
// -1 + 3 = 2. Without levels the result is -1.
int LevelIndexFor(int storedLevel, int count)
{
    if (count <= 0) return -1;
    return ((storedLevel % count) + count) % count;
}

std::string FingerprintContent(const std::string& relativePath, const std::vector<std::string>& exclude)
{
    std::uint64_t hash = 14695981039346656037ull;
    std::set<std::string> seen;
    // Excluded files count as visited from the start, so neither they nor what only they refer to
    // enters the hash. A file that is also reached by another way still does.
    for (const std::string& left : exclude) seen.insert(ResolveReference(left));
    std::function<bool(const std::string&)> add = [&](const std::string& file) {
        // Marked as visited before its content is read, which ends the recursion when two files
        // refer to each other.
        if (!seen.insert(file).second) return true;
        std::string text;
        if (!ReadText(ContentFile(file), text)) return false;
        // The path is hashed along with the bytes, so a renamed file changes the fingerprint even
        // with the same content.
        Fnv(hash, file);
        Fnv(hash, text);
        // Only JSON files are searched for references; others count with their bytes alone. JSON
        // that doesn't parse is still hashed, just not followed.
        if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) {
            const Json json = Json::parse(text, nullptr, false);
            std::set<std::string> references;
            if (!json.is_discarded()) CollectReferences(json, references);
            for (const std::string& reference : references) add(reference);
        }
        return true;
    };
    const std::string file = ResolveReference(relativePath).empty() ? relativePath : ResolveReference(relativePath);
    // Only the root file can make the result "missing"; the return value for files further down is
    // ignored.
    if (!add(file)) return "missing";
    char text[20];
    // Zero-padded to 16 digits, which fit the buffer with the terminator.
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

ReplayHeader MakeHeader(const std::string& scene, const std::map<std::string, int>& store, int screenWidth, int screenHeight,
                        std::int32_t seed)
{
    ReplayHeader header;
    header.build = BuildVersion();
    header.scene = scene;
    header.store = store;
    header.screenWidth = screenWidth;
    header.screenHeight = screenHeight;
    header.seed = seed;
    // When the level list can't be read it stays empty: the scene's fingerprint then leaves
    // nothing out and the level is -1.
    std::vector<std::string> templates;
    std::string error;
    const bool hasLevels = ReadLevelTemplates(scene, templates, error);
    // The levels have their own fingerprint: changing one level leaves the others' replays playable.
    header.sceneFingerprint = FingerprintContent("scenes/" + scene + ".json", templates);
    if (hasLevels) {
        const auto stored = store.find("Level");
        // A store without "Level" counts as 0. The index wraps, so a stored 5 in a scene of 3
        // levels gives level 2.
        header.level = LevelIndexFor(stored == store.end() ? 0 : stored->second, static_cast<int>(templates.size()));
        if (header.level >= 0) {
            header.levelTemplate = templates[static_cast<std::size_t>(header.level)];
            header.levelFingerprint = FingerprintContent(header.levelTemplate);
        }
    } else {
        header.level = -1;
    }
    return header;
}

// Gives the first difference found, or an empty text when the replay fits. Format and build come
// first because they need no files and make the rest pointless when they differ.
std::string CheckReplayCompatible(const ReplayHeader& header)
{
    if (header.format != ReplayFormatVersion)
        return Engine::ContentText("the replay is in format {}, this build reads format {}", header.format, ReplayFormatVersion);
    if (header.build != BuildVersion())
        return Engine::ContentText("the replay was recorded by build {}, this is build {}", Engine::Cut{header.build}, BuildVersion());
    // Built from the recorded scene and store, so the player's present progress has no influence.
    // Screen size and seed are only passed through and not compared.
    const ReplayHeader now = MakeHeader(header.scene, header.store, header.screenWidth, header.screenHeight, header.seed);
    // Compared before the fingerprints: when levels were reordered, the message names both
    // templates and doesn't claim that the level's content changed.
    if (now.levelTemplate != header.levelTemplate)
        return Engine::ContentText("level {} of scene {} was {} when recorded, it is now {}", header.level + 1, Engine::Cut{header.scene},
                                   Engine::Cut{header.levelTemplate}, now.levelTemplate.empty() ? "missing" : now.levelTemplate);
    if (now.levelFingerprint != header.levelFingerprint)
        return Engine::ContentText("level {} ({}) changed since the recording (content fingerprint {}, now {})", header.level + 1,
                                   Engine::Cut{header.levelTemplate}, Engine::Cut{header.levelFingerprint}, now.levelFingerprint);
    if (now.sceneFingerprint != header.sceneFingerprint)
        return Engine::ContentText("scene {} changed since the recording (content fingerprint {}, now {})", Engine::Cut{header.scene},
                                   Engine::Cut{header.sceneFingerprint}, now.sceneFingerprint);
    return {};
}

}  // namespace Game::Play

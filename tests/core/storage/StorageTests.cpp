/*
 * Checks saving and loading of an object's persistence as JSON text in PlayerPrefs. Player stands
 * between Storage and the data: Save writes its persistence, and a successful Load replaces it
 * with a newly built object or null, while a failed one logs an error and leaves the old object in
 * place. Progress gathers the kinds of member the tests need. The concrete data classes are
 * registered in SetUp, because a "$type" that names an unregistered class makes the load fail.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/storage/StorableTypes.h"
#include "core/storage/Storage.h"
#include "tests/support/HeadlessWorld.h"

using namespace Orvik::Storage;

namespace StorageTestData {

// Being abstract, it cannot be built from its own type: a stored weapon has to name a concrete
// class in "$type".
class IWeapon : public IStorable {
public:
    virtual std::string Kind() const = 0;
};

class Sword final : public IWeapon {
public:
    int m_damage = 5;
    std::string Kind() const override { return "sword"; }
    static void Reflect(StorableBuilder<Sword>& t) { t.Member("m_damage", &Sword::m_damage); }
};

class Bow final : public IWeapon {
public:
    int m_range = 30;
    std::string Kind() const override { return "bow"; }
    static void Reflect(StorableBuilder<Bow>& t) { t.Member("m_range", &Bow::m_range); }
};

/// Storable but not a weapon.
class Note final : public IStorable {
public:
    std::string m_text;
    static void Reflect(StorableBuilder<Note>& t) { t.Member("m_text", &Note::m_text); }
};

/// A class that holds itself, as deep as a document nests it.
class Chain final : public IStorable {
public:
    std::shared_ptr<Chain> m_next;
    static void Reflect(StorableBuilder<Chain>& t) { t.Member("m_next", &Chain::m_next); }
};

class Progress final : public IStorable {
public:
    int m_level = 0;
    float m_speed = 1.5f;
    std::string m_name = "rider";
    std::vector<int> m_scores;
    std::optional<std::string> m_nickname;
    std::shared_ptr<IWeapon> m_weapon;
    std::shared_ptr<Note> m_note;
    std::shared_ptr<Chain> m_chain;
    static void Reflect(StorableBuilder<Progress>& t)
    {
        t.Member("m_level", &Progress::m_level)
            .Member("m_speed", &Progress::m_speed)
            .Member("m_name", &Progress::m_name)
            .Member("m_scores", &Progress::m_scores)
            .Member("m_nickname", &Progress::m_nickname)
            .Member("m_weapon", &Progress::m_weapon)
            .Member("m_note", &Progress::m_note)
            .Member("m_chain", &Progress::m_chain);
    }
};

class Player final : public IPersistence {
public:
    bool JustCreate() const override { return m_justCreate; }
    void SetJustCreate(bool value) override { m_justCreate = value; }
    std::shared_ptr<IStorable> Persistence() const override { return m_data; }
    void SetPersistence(std::shared_ptr<IStorable> value) override { m_data = std::move(value); }
    // Load fails when this is null, so a new Player starts with a Progress.
    std::shared_ptr<IStorable> m_data = std::make_shared<Progress>();
    bool m_justCreate = false;
};

}  // namespace StorageTestData

namespace Other::StorageTestData {
// Same class name and inner namespace as the Player above; only the outer namespace tells their
// default keys apart.
class Player final : public Orvik::Storage::IPersistence {
public:
    bool JustCreate() const override { return false; }
    void SetJustCreate(bool) override {}
    std::shared_ptr<IStorable> Persistence() const override { return nullptr; }
    void SetPersistence(std::shared_ptr<IStorable>) override {}
};
}  // namespace Other::StorageTestData

using namespace StorageTestData;

namespace {
/// A stored Progress whose m_chain nests `levels` Chain objects.
const std::string& ChainText(int levels)
{
    // The table of failing cases keeps c_str() pointers into two of these texts at once. Map nodes
    // stay where they are on insertion, so making the second text leaves the first pointer valid.
    static std::map<int, std::string> texts;
    std::string& text = texts[levels];
    if (text.empty()) {
        text = R"({"m_chain": )";
        // For levels 2 the text is {"m_chain": {"m_next": {}}}: one m_next is opened for each
        // level after the first. levels must be at least 1, since levels - 1 is used as a length.
        for (int i = 1; i < levels; ++i) text += R"({"m_next": )";
        text += "{}" + std::string(levels - 1, '}') + "}";
    }
    return text;
}
}  // namespace

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StorableTypes::Register<Sword>();
        StorableTypes::Register<Bow>();
        StorableTypes::Register<Note>();
        StorableTypes::Register<Chain>();
        StorableTypes::Register<Progress>();
    }
    static bool Result(const std::shared_ptr<Orvik::Rx::IObservable<bool>>& observable)
    {
        int count = 0;
        bool value = false, completed = false;
        // Value and completion have to arrive before Subscribe returns: the handlers write to
        // locals, which are checked right after it.
        observable->Subscribe([&](const bool& v) { value = v; ++count; }, nullptr, [&] { completed = true; });
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(completed);
        return value;
    }
    Engine::Testing::HeadlessWorld m_world;
    Storage m_storage;
};

TEST_F(StorageTest, HasPropertyCountsOnlyNonEmptyTexts)
{
    EXPECT_FALSE(Result(m_storage.HasProperty("never")));
    Engine::PlayerPrefs::SetString("empty", "");
    EXPECT_FALSE(Result(m_storage.HasProperty("empty")));
    Player player;
    m_storage.Save(player, "saved");
    EXPECT_TRUE(Result(m_storage.HasProperty("saved")));
}

TEST_F(StorageTest, RoundTripReplacesPersistenceWithAnEqualNewObject)
{
    Player player;
    auto& data = static_cast<Progress&>(*player.m_data);
    data.m_level = 7;
    data.m_scores = {3, 1, 4};
    data.m_nickname = "ace";
    auto bow = std::make_shared<Bow>();
    bow->m_range = 44;
    data.m_weapon = bow;
    m_storage.Save(player, "progress");

    const std::string text = Engine::PlayerPrefs::GetString("progress");
    EXPECT_NE(text.find("\n  \"m_level\": 7"), std::string::npos) << text;          // indented
    // The member is declared as IWeapon, so the writer adds the real class name, with a dot for
    // "::". The four spaces show the second nesting level.
    EXPECT_NE(text.find("\"m_weapon\": {\n    \"$type\": \"StorageTestData.Bow\""), std::string::npos) << text;
    EXPECT_EQ(text.find("m_note"), std::string::npos) << text;                        // null left out

    // Holding the old object keeps its address in use, so the inequality below really means a new
    // object.
    const auto before = player.m_data;
    ASSERT_TRUE(Result(m_storage.Load(player, "progress")));
    ASSERT_NE(player.m_data, before);
    const auto& loaded = static_cast<const Progress&>(*player.m_data);
    EXPECT_EQ(loaded.m_level, 7);
    EXPECT_EQ(loaded.m_scores, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(loaded.m_nickname, std::optional<std::string>("ace"));
    ASSERT_TRUE(loaded.m_weapon);
    EXPECT_EQ(loaded.m_weapon->Kind(), "bow");
    EXPECT_EQ(static_cast<const Bow&>(*loaded.m_weapon).m_range, 44);
    EXPECT_EQ(loaded.m_note, nullptr);
    EXPECT_EQ(static_cast<const Progress&>(*before).m_level, 7);  // the old object is not modified
}

TEST_F(StorageTest, NullMembersKeepTheirConstructionDefaults)
{
    // One member is null and m_speed is absent; both keep what the new Progress was constructed
    // with.
    Engine::PlayerPrefs::SetString("k", R"({"m_level": 3, "m_name": null})");
    Player player;
    ASSERT_TRUE(Result(m_storage.Load(player, "k")));
    const auto& loaded = static_cast<const Progress&>(*player.m_data);
    EXPECT_EQ(loaded.m_level, 3);
    EXPECT_EQ(loaded.m_name, "rider");
    EXPECT_FLOAT_EQ(loaded.m_speed, 1.5f);
}

TEST_F(StorageTest, AbsentKeyLoadsAsNull)
{
    Player player;
    // An absent key is a success whose value is null, so the player's default Progress is dropped
    // and nothing is logged.
    EXPECT_TRUE(Result(m_storage.Load(player, "absent")));
    EXPECT_EQ(player.m_data, nullptr);
    EXPECT_TRUE(m_world.Log().Lines().empty());
}

TEST_F(StorageTest, FailedLoadsLogOneErrorAndKeepPersistence)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // The limits come in layers. 3000000000 is above int's 2147483647. 1e39 fits a double but not
    // a float (about 3.4e38), so the member refuses it; 1e999 is past a double too (about
    // 1.8e308), so the text itself is refused. 100 chain levels pass the JSON limit of 128 but not
    // the 64 for data objects; 5000 already fail as JSON.
    const Case cases[] = {
        {"not JSON", "{nope", "the stored text is not valid JSON"},
        {"wrong kind", R"({"m_level": "seven"})", "expected a whole number at $.m_level"},
        {"unregistered type", R"({"m_weapon": {"$type": "std.string"}})", "is not a storable class"},
        {"incompatible type", R"({"m_weapon": {"$type": "StorageTestData.Note", "m_text": "x"}})", "is not compatible with StorageTestData.IWeapon"},
        {"abstract without type", R"({"m_weapon": {"m_damage": 1}})", "is not a storable class"},
        {"whole number past its member's range", R"({"m_level": 3000000000})",
         "the whole number 3000000000 at $.m_level is out of range (-2147483648 to 2147483647)"},
        {"float overflow", R"({"m_speed": 1e39})", "the number at $.m_speed is out of range"},
        {"number no double holds", R"({"m_speed": 1e999})", "not valid JSON: a number out of range"},
        {"class nested in itself past the limit", ChainText(100).c_str(), "data objects nested deeper than 64 at $.m_chain.m_next.m_next"},
        {"document nested past the JSON limit", ChainText(5000).c_str(), "nested deeper than 128 at line 1"},
    };
    for (const Case& c : cases) {
        // Without clearing, lines of earlier rows would remain and the check for exactly one line
        // would fail.
        m_world.Log().Clear();
        Engine::PlayerPrefs::SetString("bad", c.text);
        Player player;
        const auto before = player.m_data;
        EXPECT_FALSE(Result(m_storage.Load(player, "bad"))) << c.name;
        EXPECT_EQ(player.m_data, before) << c.name;
        ASSERT_EQ(m_world.Log().Lines().size(), 1u) << c.name;
        const auto& line = m_world.Log().Lines()[0];
        EXPECT_EQ(line.level, Engine::LogLevel::Error);
        // rfind with position 0 matches only at the start, so this tests a prefix.
        EXPECT_EQ(line.text.rfind("Error on load StorageTestData.Player by key 'bad': ", 0), 0u) << line.text;
        EXPECT_NE(line.text.find(c.message), std::string::npos) << c.name << ": " << line.text;
        EXPECT_NE(line.text.find("\r\n"), std::string::npos);
    }
}

TEST_F(StorageTest, LoadWithoutPersistenceFails)
{
    Player player;
    player.m_data = nullptr;
    // Nothing is stored under this key, which would be a success for a Player with data; the
    // missing persistence alone makes the load fail.
    EXPECT_FALSE(Result(m_storage.Load(player, "anything")));
    EXPECT_EQ(m_world.Log().Lines().size(), 1u);
}

TEST_F(StorageTest, NullPersistenceIsSavedAsNull)
{
    Player player;
    player.m_data = nullptr;
    m_storage.Save(player, "n");
    // The text is the JSON word null, not an empty string, so HasProperty would count the key as
    // present.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("n"), "null");
}

TEST(StorageKeys, DefaultKeyIsTheQualifiedClassName)
{
    Player a, b;
    Other::StorageTestData::Player c;
    // The key depends on the class, not the object: two players saved under it would share one
    // entry.
    EXPECT_EQ(IPersistenceExtensions::GetDefaultSaveKey(a), "StorageTestData.Player");
    EXPECT_EQ(IPersistenceExtensions::GetDefaultSaveKey(a), IPersistenceExtensions::GetDefaultSaveKey(b));
    EXPECT_NE(IPersistenceExtensions::GetDefaultSaveKey(a), IPersistenceExtensions::GetDefaultSaveKey(c));
}

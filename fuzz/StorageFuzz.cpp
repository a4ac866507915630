// Stored documents: any text under a key loads into the data model, "$type" members included, or fails
// with a false result and one error line; no stack overflow however the classes nest.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/StorableTypes.h"
#include "core/storage/Storage.h"
#include "engine/store/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "platform/rx/Observable.h"

namespace FuzzData {

using namespace Orvik::Storage;

// Common base of Coin and Bag, so a field of this type can hold either, and the stored text
// decides which.
class IItem : public IStorable {};

class Coin final : public IItem {
public:
    int m_value = 1;
    static void Reflect(StorableBuilder<Coin>& t) { t.Member("m_value", &Coin::m_value); }
};

/// Holds items and, through an item, itself again.
class Bag final : public IItem {
public:
    // An element can be another Bag, so the text can nest through this list as deep as it likes.
    std::vector<std::shared_ptr<IItem>> m_items;
    // The second way to recurse: a Bag directly inside a Bag, without going through the base type.
    std::shared_ptr<Bag> m_inner;
    std::optional<std::string> m_label;
    static void Reflect(StorableBuilder<Bag>& t) { t.Member("m_items", &Bag::m_items).Member("m_inner", &Bag::m_inner).Member("m_label", &Bag::m_label); }
};

// The root document. Its fields mix an int, a float, a one-byte integer that a stored 300 does not
// fit, a list, and a pointer through which Coin and Bag are reached.
class Save final : public IStorable {
public:
    int m_level = 0;
    float m_speed = 1.0f;
    unsigned char m_flags = 0;
    std::vector<int> m_scores;
    std::shared_ptr<IItem> m_hand;
    static void Reflect(StorableBuilder<Save>& t)
    {
        t.Member("m_level", &Save::m_level)
            .Member("m_speed", &Save::m_speed)
            .Member("m_flags", &Save::m_flags)
            .Member("m_scores", &Save::m_scores)
            .Member("m_hand", &Save::m_hand);
    }
};

class Holder final : public IPersistence {
public:
    bool JustCreate() const override { return false; }
    void SetJustCreate(bool) override {}
    std::shared_ptr<IStorable> Persistence() const override { return m_data; }
    void SetPersistence(std::shared_ptr<IStorable> value) override { m_data = std::move(value); }
    // Starts as a default Save; SetPersistence replaces the pointer, possibly with null.
    std::shared_ptr<IStorable> m_data = std::make_shared<Save>();
};

}  // namespace FuzzData

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A function-local static, so the set-up runs on the first input only and the three classes
    // are registered before any Load.
    static const bool ready = [] {
        Orvik::Fuzz::SetUpOnce();
        Engine::PlayerPrefs::UseMemory();
        Orvik::Storage::StorableTypes::Register<FuzzData::Coin>("Coin");
        Orvik::Storage::StorableTypes::Register<FuzzData::Bag>("Bag");
        Orvik::Storage::StorableTypes::Register<FuzzData::Save>("Save");
        return true;
    }();
    (void)ready;
    // Each input overwrites the same key, so Load never sees the text of an earlier run.
    Engine::PlayerPrefs::SetString("fuzz", Orvik::Fuzz::AsText(data, size));
    Orvik::Storage::Storage storage;
    FuzzData::Holder holder;
    storage.Load(holder, "fuzz");
    // Writing back also exercises the save path on what was loaded, under another key so the input
    // text stays as it was.
    if (holder.m_data) storage.Save(holder, "fuzz-copy");
    return 0;
}

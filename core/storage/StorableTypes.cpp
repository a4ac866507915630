/*
 * Keeps the process-wide table of storable classes and the per-thread state of a document reading
 * or writing. Registration fills the table through Add; the codecs and the storage then look
 * entries up by C++ type when writing, or by "$type" name when reading, and make objects through
 * Create. The creator override and nesting count are thread-local, so a scope or guard affects
 * only its own thread.
 */
#include "core/storage/StorableTypes.h"

#include "engine/reflect/ContentReport.h"
#include "engine/reflect/TypeRegistry.h"

namespace Orvik::Storage {
namespace {

// byType owns the entries and byName borrows them. Each entry sits in its own heap block, so
// references handed out by Add survive rehashing.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<StorableTypes::Entry>> byType;
    std::unordered_map<std::string, StorableTypes::Entry*> byName;
};

Registry& Types()
{
    static Registry registry;
    return registry;
}

thread_local StorableTypes::Creator t_creator;
thread_local int t_depth = 0;

}  // namespace

StorableDepthGuard::StorableDepthGuard(const std::string& path)
{
    // Throwing before the increment keeps the count balanced, because a guard whose constructor
    // throws never runs its destructor. With 64 guards alive, the 65th throws.
    if (t_depth >= MaxStorableDepth)
        throw StorageFormatError(Engine::ContentText("{} at {}", Engine::NestedDeeper("data objects", MaxStorableDepth), path));
    ++t_depth;
}

StorableDepthGuard::~StorableDepthGuard() { --t_depth; }

// The outer creator is saved before the new one replaces it, so nested scopes restore in reverse
// order.
StorableTypes::CreatorScope::CreatorScope(Creator creator) : m_previous(std::move(t_creator)) { t_creator = std::move(creator); }

StorableTypes::CreatorScope::~CreatorScope() { t_creator = std::move(m_previous); }

std::shared_ptr<IStorable> StorableTypes::Create(const Entry& entry)
{
    if (t_creator)
        if (auto made = t_creator(entry)) return made;
    return entry.create ? entry.create() : nullptr;
}

StorableTypes::Entry& StorableTypes::Add(std::type_index type, Entry entry)
{
    Registry& r = Types();
    // Checked before either map changes, so a duplicate name leaves the table as it was.
    if (r.byName.count(entry.name)) throw std::logic_error(Engine::ContentText("two storable classes share the name {}",
                                                                               entry.name));
    auto stored = std::make_unique<Entry>(std::move(entry));
    Entry& ref = *stored;
    r.byName[ref.name] = &ref;
    r.byType[type] = std::move(stored);
    return ref;
}

const StorableTypes::Entry* StorableTypes::Find(const std::string& name)
{
    auto it = Types().byName.find(name);
    return it == Types().byName.end() ? nullptr : it->second;
}

const StorableTypes::Entry* StorableTypes::Find(std::type_index type)
{
    auto it = Types().byType.find(type);
    return it == Types().byType.end() ? nullptr : it->second.get();
}

std::string StorableTypes::DottedName(const std::type_info& type)
{
    std::string name = Engine::ReadableTypeName(type);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Both colons become one dot: "A::B" gives "A.B".
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

Document WriteStorable(const IStorable& value)
{
    const StorableTypes::Entry* entry = StorableTypes::Find(typeid(value));
    if (!entry) throw StorageFormatError(Engine::ContentText("the class {} is not registered for storage",
                                                             StorableTypes::DottedName(typeid(value))));
    Document object = Document::object();
    if (entry->write) entry->write(value, object);
    return object;
}

}  // namespace Orvik::Storage

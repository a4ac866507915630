/*
 * Moves data objects between an IPersistence and the key-value store as JSON text. Save turns the
 * current Persistence into text through its registered entry; Load takes the class from the
 * current Persistence, fills a new object of it and swaps that in. The root carries no "$type", so
 * the object must already hold a value of the right class before loading.
 */
#include "core/storage/Storage.h"

#include "core/storage/StorableTypes.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/JsonText.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/rx/Observable.h"

namespace Orvik::Storage {

std::string IPersistence::ToString() const { return StorableTypes::DottedName(typeid(*this)); }

std::string IPersistenceExtensions::GetDefaultSaveKey(const IPersistence& persistence)
{
    return StorableTypes::DottedName(typeid(persistence));
}

std::shared_ptr<Rx::IObservable<bool>> Storage::HasProperty(const std::string& propertyName)
{
    // A saved null object is stored as the text "null", so it counts as present here.
    return Rx::Observable::Return(!Engine::PlayerPrefs::GetString(propertyName, "").empty());
}

std::shared_ptr<Rx::IObservable<bool>> Storage::Load(IPersistence& loadingObject, const std::string& keyName)
{
    try {
        const std::string text = Engine::PlayerPrefs::GetString(keyName, "");
        const std::shared_ptr<IStorable> current = loadingObject.Persistence();
        if (!current) throw StorageFormatError("the object has no Persistence value to take the class from");
        const StorableTypes::Entry* entry = StorableTypes::Find(typeid(*current));
        if (!entry) throw StorageFormatError(Engine::ContentText("the class {} is not registered for storage",
                                                                 StorableTypes::DottedName(typeid(*current))));

        // Stays null when the key has no text or the document is null; Load then passes null to
        // SetPersistence and still reports true.
        std::shared_ptr<IStorable> loaded;
        if (!text.empty()) {
            Document document;
            std::string fault;
            // A fault that begins with "not valid JSON" completes the sentence "the stored text is
            // ..."; other faults follow a colon.
            if (!Engine::ParseJsonText(text, document, fault))
                throw StorageFormatError(fault.rfind("not valid JSON", 0) == 0 ? Engine::ContentText("the stored text is {}", fault)
                                                                               : Engine::ContentText("the stored text is not readable: {}", fault));
            if (!document.is_null()) {
                if (!document.is_object()) throw StorageFormatError("the document's root must be an object");
                loaded = StorableTypes::Create(*entry);
                if (!loaded) throw StorageFormatError(Engine::ContentText("the class {} can't be created", entry->name));
                // Members extend the root path "$", giving for example "$.items[2]" in an error.
                // Members absent from the document keep the values the new object was created
                // with.
                if (entry->read) entry->read(*loaded, document, "$");
            }
        }
        // Reached only after the whole document was read, so a failure halfway leaves the old
        // object in place.
        loadingObject.SetPersistence(std::move(loaded));
        return Rx::Observable::Return(true);
    } catch (const std::exception& e) {
        // There is no portable call stack here; the member path in the message says where it failed.
        Engine::Log::Error(Engine::ContentText("Error on load {} by key '{}': {}\r\n   at Orvik.Storage.Storage.Load({})",
                                               loadingObject.ToString(), keyName, e.what(), keyName));
        return Rx::Observable::Return(false);
    }
}

void Storage::Save(IPersistence& savingObject, const std::string& keyName)
{
    const std::shared_ptr<IStorable> data = savingObject.Persistence();
    std::string text = "null";
    // The full text is built before the store is touched; if writing a member throws, the previous
    // document remains.
    if (data) text = WriteStorable(*data).dump(2);
    Engine::PlayerPrefs::SetString(keyName, text);
}

}  // namespace Orvik::Storage

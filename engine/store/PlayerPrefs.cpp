/*
 * Offers static preference calls on top of one store shared by the whole process. Reads and writes
 * pass through Store(), which opens the default file on demand, while UseStore, UseMemory and
 * Shutdown act on the instance directly and so never open that file first.
 */
#include "engine/store/PlayerPrefs.h"

#include <filesystem>

#include "engine/runtime/Application.h"
#include "engine/store/PersistentStore.h"

namespace Engine {
namespace {

PersistentStore& Instance()
{
    static PersistentStore store;
    return store;
}

}  // namespace

PersistentStore& PlayerPrefs::Store()
{
    PersistentStore& store = Instance();
    // A store that fell back to memory counts as open, so a failed file isn't retried on each
    // call.
    if (!store.IsOpen()) store.Open(DefaultPath());
    return store;
}

std::string PlayerPrefs::DefaultPath()
{
    return (std::filesystem::path(Application::PersistentDataPath()) / FileName).string();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

bool PlayerPrefs::UseStore(const std::string& path) { return Instance().Open(path); }
void PlayerPrefs::UseMemory() { Instance().Open(std::string(PersistentStore::MemoryPath)); }
// Not final: the next read or write reopens the store at DefaultPath(), even if UseStore had
// picked another path.
void PlayerPrefs::Shutdown() { Instance().Close(); }

}  // namespace Engine

list(APPEND ENGINE_SOURCES store/PersistentStore.cpp store/PlayerPrefs.cpp)
list(APPEND ENGINE_DEPS PkgConfig::SQLITE3)

#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/RenderSettings.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

namespace Game::Testing {

/// A headless world with the game's types and systems, for the game's suites. Scenes come from the
/// content folder (the tree's, or a suite's own with UseContent) or from JSON text (AddScene).
class GameWorld : public Engine::Testing::HeadlessWorld {
public:
    GameWorld()
    {
        RegisterGameTypes();
        AddGameSystems(GetWorld());
        Engine::RenderSettings::Reset();
    }
    ~GameWorld() { Engine::RenderSettings::Reset(); }

    /// Reads content from `relative` below the source tree ("tests/game/flow/content") from now on.
    void UseContent(const std::string& relative)
    {
        Engine::Application::SetContentPath(std::string(ORVIK_SOURCE_DIR) + "/" + relative);
        Engine::World::ClearContentCache();
    }

    /// Registers a scene made of the objects of `objectsJson` (a JSON list of scene-file objects). They
    /// are created as one hierarchy under a root named "Scene", so references between them hold, on
    /// every load of `name` (reloads included).
    void AddScene(const std::string& name, const std::string& objectsJson)
    {
        nlohmann::json document = {{"objects", {{{"name", "Scene"}, {"children", nlohmann::json::parse(objectsJson)}}}}};
        std::string error;
        std::shared_ptr<Engine::SceneTemplate> scene = Engine::SceneLoader::LoadDocument(document, name, error);
        if (!scene) throw Engine::Testing::AssertionFailure(error);
        GetWorld().RegisterScene(name, [scene](Engine::World& world) { world.Instantiate(*scene->roots.front()); });
    }

    /// The live object with this name, active or not; throws when there is none.
    Engine::GameObject& Object(const std::string& name)
    {
        for (Engine::GameObject* object : GetWorld().Objects())
            if (object->Name() == name && !object->IsDestroyPending()) return *object;
        throw Engine::Testing::AssertionFailure("no object named \"" + name + "\"");
    }
    /// The first T on the named object; throws when it has none.
    template <class T>
    T& Get(const std::string& objectName)
    {
        T* component = Object(objectName).GetComponent<T>();
        if (!component) throw Engine::Testing::AssertionFailure("\"" + objectName + "\" has no such component");
        return *component;
    }
    /// Whether the named object exists and is active in the hierarchy.
    bool IsShown(const std::string& name) { return Object(name).ActiveInHierarchy(); }
    /// Number of live objects with this name.
    int CountObjects(const std::string& name)
    {
        int count = 0;
        for (Engine::GameObject* object : GetWorld().Objects())
            if (object->Name() == name && !object->IsDestroyPending()) ++count;
        return count;
    }
    /// Log lines of the error level, in order.
    std::vector<std::string> Errors() { return Engine::Testing::LogTexts(Log(), Engine::LogLevel::Error); }
};

}  // namespace Game::Testing

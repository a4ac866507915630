#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"

namespace {

/// A behaviour with the usual mix of serialized fields, one of them a reference to its parent.
class BenchNode : public Engine::Component {
public:
    float m_speed = 1.0f;
    int m_count = 0;
    std::string m_label;
    glm::vec3 m_offset{0.0f};
    Engine::Handle<Engine::GameObject> m_parent;

    static void Reflect(Engine::TypeBuilder<BenchNode>& t)
    {
        t.Field("m_speed", &BenchNode::m_speed);
        t.Field("m_count", &BenchNode::m_count);
        t.Field("m_label", &BenchNode::m_label);
        t.Field("m_offset", &BenchNode::m_offset);
        t.Field("m_parent", &BenchNode::m_parent);
    }

protected:
    void Update() override { m_count += 1; }
};

/// 10 roots with 9 children each and 10 grandchildren under every child: 1,000 objects, three levels.
nlohmann::json BuildScene()
{
    using nlohmann::json;
    int next = 0;
    auto node = [&next](const std::string& parentId) {
        const std::string id = "n" + std::to_string(next++);
        json component = {{"type", "BenchNode"}, {"m_speed", 2.5}, {"m_count", 3}, {"m_label", id}, {"m_offset", {1, 2, 3}}};
        if (!parentId.empty()) component["m_parent"] = {{"ref", parentId}};
        return json{{"id", id}, {"name", "Node " + id}, {"position", {1, 0, 2}}, {"rotation", {0, 30, 0}},
                    {"components", json::array({component})}};
    };
    json roots = json::array();
    for (int r = 0; r < 10; ++r) {
        json root = node("");
        const std::string rootId = root["id"];
        json children = json::array();
        for (int c = 0; c < 9; ++c) {
            json child = node(rootId);
            const std::string childId = child["id"];
            json grandchildren = json::array();
            for (int g = 0; g < 10; ++g) grandchildren.push_back(node(childId));
            child["children"] = std::move(grandchildren);
            children.push_back(std::move(child));
        }
        root["children"] = std::move(children);
        roots.push_back(std::move(root));
    }
    return json{{"objects", roots}};
}

/// A temporary content folder holding scenes/Bench.json, current while it lives.
class BenchContent {
public:
    BenchContent()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvik-scene-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_folder = pattern;
        std::filesystem::create_directories(m_folder / "scenes");
        std::ofstream(m_folder / "scenes" / "Bench.json") << BuildScene().dump();
        m_previous = Engine::Application::ContentPath();
        Engine::Application::SetContentPath(m_folder.string());
        Engine::World::ClearContentCache();
    }
    ~BenchContent()
    {
        Engine::Application::SetContentPath(m_previous);
        Engine::World::ClearContentCache();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

private:
    std::filesystem::path m_folder;
    std::string m_previous;
};

/// Reloading the active 1,000-object scene (what a frame does at its end when a load was requested:
/// destroy the old objects, copy the scene's template, wake the copies), then the new scene's first
/// frame. The file was read once; reloads copy its template.
void BM_ReloadScene(benchmark::State& state)
{
    Engine::RegisterType<BenchNode>("BenchNode");
    BenchContent content;
    Engine::World world;
    Engine::World::SetCurrent(&world);
    if (!world.LoadSceneNow("Bench") || world.Objects().size() != 1000) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.LoadSceneNow("Bench");
        world.Step(1.0f / 60.0f);
    }
    if (world.Objects().size() != 1000) state.SkipWithError("the reload lost objects");
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_ReloadScene)->Unit(benchmark::kMillisecond);

/// The same with the file read and parsed on every load (the first load of a run).
void BM_LoadSceneFileCold(benchmark::State& state)
{
    Engine::RegisterType<BenchNode>("BenchNode");
    BenchContent content;
    Engine::World world;
    Engine::World::SetCurrent(&world);
    for (auto _ : state) {
        Engine::World::ClearContentCache();
        if (!world.LoadSceneNow("Bench")) {
            state.SkipWithError("the bench scene did not load");
            break;
        }
        world.Step(1.0f / 60.0f);
    }
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_LoadSceneFileCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

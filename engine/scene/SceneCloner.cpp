/*
 * Copies object trees in two passes that share one map from source to copy. CloneObject builds the
 * objects and components and fills the map; Clone then copies the reflected fields through a Remap
 * over it. The copies have no world, so no hooks run meanwhile.
 */
#include "engine/base/Assert.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneLoader.h"

namespace Engine {
namespace {

struct PendingCopy {
    const Component* source;
    Component* target;
};

GameObject* CloneObject(const GameObject& source, GameObject* parent, std::vector<std::unique_ptr<GameObject>>& out,
                        std::unordered_map<const Object*, Object*>& map, std::vector<PendingCopy>& pending)
{
    auto copy = std::make_unique<GameObject>(source.Name());
    GameObject* o = copy.get();
    o->SetTag(source.Tag());
    o->SetActive(source.ActiveSelf());
    Transform& t = o->GetTransform();
    const Transform& st = source.GetTransform();
    t.SetLocalPosition(st.LocalPosition());
    t.SetLocalRotation(st.LocalRotation());
    t.SetLocalScale(st.LocalScale());
    map[&source] = o;
    map[&st] = &t;
    if (parent) t.SetParent(&parent->GetTransform(), false);
    // A parent goes in before its children, so the first element is the copy of the first root.
    // `o` stays valid because the move hands over the pointer, not the object.
    out.push_back(std::move(copy));

    for (const auto& component : source.Components()) {
        // The new object's constructor already made its transform, whose values were copied above.
        if (component.get() == &st || !component->IsAlive()) continue;
        const TypeInfo& type = component->Type();
        ENGINE_ASSERT(static_cast<bool>(type.create), "can't copy a component whose type has no default constructor: " + type.name);
        Component* c = o->AddComponent(type);
        c->SetEnabled(component->Enabled());
        map[component.get()] = c;
        pending.push_back({component.get(), c});
    }
    for (const GameObject* child : source.Children())
        if (child->IsAlive()) CloneObject(*child, o, out, map, pending);
    return o;
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> SceneCloner::Clone(const std::vector<const GameObject*>& roots,
                                                            std::unordered_map<const Object*, Object*>& map)
{
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<PendingCopy> pending;
    for (const GameObject* root : roots) CloneObject(*root, nullptr, out, map, pending);
    const Remap remap(&map);
    // Fields wait until the last root is built: a field in the first object may refer to the last
    // one, which enters the map late.
    for (const PendingCopy& p : pending) {
        const TypeInfo& type = p.source->Type();
        for (const FieldInfo& f : type.fields) f.copy(type.Instance(p.source), type.Instance(p.target), remap);
    }
    return out;
}

}  // namespace Engine

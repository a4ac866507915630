#pragma once

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {

/// A new object tagged `tag` with a trigger box, whose touch `toucher` is told of now (its
/// OnTriggerEnter, as a physics step would call it). Returns the marker object.
inline GameObject& TouchTrigger(HeadlessWorld& world, Component& toucher, const std::string& tag)
{
    GameObject* marker = world.Create(tag + "Marker");
    marker->SetTag(tag);
    auto* box = marker->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    Component::SendTriggerEnter(toucher, *box);
    return *marker;
}

}  // namespace Engine::Testing

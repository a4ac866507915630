#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/reflect/TypeBuilder.h"

namespace Engine::UI {

class RectTransform;

/// The stored "anchoredPosition" of a RectTransform together with its owner, so that copying the field
/// (Instantiate, scene loads) can tell the owner that it is a copy; see RectTransform for why.
struct AnchoredPositionSlot {
    glm::vec2 value{0.0f};
    RectTransform* owner = nullptr;
};

/// Tells `copy` that it has just been copied, before any hook of it runs (defined in RectTransform.cpp).
void NoteCopied(RectTransform& copy);
/// The anchored position as `owner` reads it now (defined in RectTransform.cpp).
glm::vec2 CurrentAnchoredPosition(const RectTransform& owner);

}  // namespace Engine::UI

namespace Engine {

/// Read and written as [x, y]; a copy takes the source's current value and tells its owner it is a copy.
template <>
struct FieldCodec<UI::AnchoredPositionSlot> {
    static constexpr FieldKind Kind = FieldKind::Vector;
    static void Read(const nlohmann::json& v, UI::AnchoredPositionSlot& out, ReadContext&) { out.value = Detail::ReadVec<2>(v); }
    static nlohmann::json Write(const UI::AnchoredPositionSlot& slot) { return FieldCodec<glm::vec2>::Write(slot.value); }
    static void Copy(const UI::AnchoredPositionSlot& source, UI::AnchoredPositionSlot& target, const Remap&)
    {
        target.value = source.owner ? UI::CurrentAnchoredPosition(*source.owner) : source.value;
        if (target.owner) UI::NoteCopied(*target.owner);
    }
};

}  // namespace Engine

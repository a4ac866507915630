#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "core/waiting/Waiting.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// Waiter assets in content fields: {"asset": "name"} naming a settings asset that is a Waiting, or null.
/// (Waiting itself is not an engine object, so the engine's asset codec does not apply to it.)
template <>
struct FieldCodec<std::shared_ptr<Modules::Core::Waiting>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    /// Reads the reference; throws ContentError when it is malformed or the asset is not a waiter.
    static void Read(const nlohmann::json& value, std::shared_ptr<Modules::Core::Waiting>& out, ReadContext& context);
    /// {"instance": id} of the asset, or null.
    static nlohmann::json Write(const std::shared_ptr<Modules::Core::Waiting>& waiting);
};

}  // namespace Engine

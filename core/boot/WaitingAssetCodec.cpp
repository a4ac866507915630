/*
 * Reads a waiter reference by asset name but writes it by instance id, so the two JSON forms
 * differ.
 */
#include "core/boot/WaitingAssetCodec.h"

#include <string>

#include "engine/reflect/ContentReport.h"

namespace Engine {

void FieldCodec<std::shared_ptr<Modules::Core::Waiting>>::Read(const nlohmann::json& value,
                                                              std::shared_ptr<Modules::Core::Waiting>& out,
                                                              ReadContext& context)
{
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    // A value that is not an object gives end() too, so one check rejects a wrong kind and a
    // missing key.
    auto it = value.is_object() ? value.find("asset") : value.end();
    if (it == value.end() || !it->is_string()) Detail::ThrowKind("an asset like {\"asset\": \"name\"}", value);
    const std::string name = it->get<std::string>();
    auto waiting = std::dynamic_pointer_cast<Modules::Core::Waiting>(context.LoadAsset(name));
    if (!waiting) throw ContentError(AssetNotA(name, "Waiting"));
    // Assigned last, so a read that throws leaves the caller's pointer as it was.
    out = std::move(waiting);
}

nlohmann::json FieldCodec<std::shared_ptr<Modules::Core::Waiting>>::Write(const std::shared_ptr<Modules::Core::Waiting>& waiting)
{
    // A cross-cast, since Waiting itself is no Object; a null pointer stays null.
    const auto* object = dynamic_cast<const Object*>(waiting.get());
    return object ? nlohmann::json{{"instance", object->InstanceId()}} : nlohmann::json(nullptr);
}

}  // namespace Engine

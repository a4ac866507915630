#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ShaderValue.h"

namespace Engine {

/// Named shader values keyed by property identifier (Shader::PropertyToID). Materials hold one for
/// their own values and ShaderGlobals one for the values every material sees.
class ShaderPropertySheet {
public:
    /// Stores `value` under `id`, replacing what was there.
    void Set(int id, ShaderValue value);
    /// The value stored under `id`, or nullptr. Transient: don't keep the pointer across a Set.
    const ShaderValue* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    void Remove(int id) { m_values.erase(id); }
    void Clear() { m_values.clear(); }
    std::size_t Count() const { return m_values.size(); }
    /// Every (identifier, value) pair, in no particular order.
    const std::unordered_map<int, ShaderValue>& Values() const { return m_values; }

private:
    std::unordered_map<int, ShaderValue> m_values;
};

/// Material properties in content, one entry per property name:
/// {"_Color": [1, 0, 0, 1] or {"color": [r, g, b, a]}, "_Glossiness": 0.5 or {"float": 0.5},
///  "_Mode": {"int": 2}, "_Offset": {"vector": [x, y, z, w]}, "_MainTex": {"texture": "name"} or null}.
template <>
struct FieldCodec<ShaderPropertySheet> {
    static constexpr FieldKind Kind = FieldKind::Struct;
    static void Read(const nlohmann::json& v, ShaderPropertySheet& out, ReadContext& context);
    static nlohmann::json Write(const ShaderPropertySheet& sheet);
};

}  // namespace Engine

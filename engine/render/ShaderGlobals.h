#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/render/ShaderPropertySheet.h"

namespace Engine {

class Texture2D;

/// Shader values and keywords that every material sees. A material's own value of a property wins over
/// the global one; a keyword is on for a draw when the material or the globals switch it on.
/// Process-wide: values persist across scene loads until overwritten or Clear().
class ShaderGlobals {
public:
    /// Sets a global value by identifier or name (replacing a value of another kind).
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalInt(int id, int value);
    static void SetGlobalInt(std::string_view name, int value);
    static void SetGlobalVector(int id, const glm::vec4& value);
    static void SetGlobalVector(std::string_view name, const glm::vec4& value);
    static void SetGlobalColor(int id, const Color& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    /// Sets a global texture; none is allowed and clears what shaders sample (they see their default).
    static void SetGlobalTexture(int id, std::shared_ptr<Texture2D> value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture2D> value);

    /// Reads back a global value; unset ones read as 0, black or none.
    static float GetGlobalFloat(std::string_view name);
    static int GetGlobalInt(std::string_view name);
    static glm::vec4 GetGlobalVector(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static std::shared_ptr<Texture2D> GetGlobalTexture(std::string_view name);
    /// True once any value was set under the name (a texture set to none included).
    static bool HasGlobal(std::string_view name);

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    /// The keywords switched on, in the order they were first enabled.
    static const std::vector<std::string>& EnabledKeywords();

    /// Every global value (for the renderer).
    static const ShaderPropertySheet& Values();
    /// Counts changes of values or keywords.
    static std::uint64_t Version();
    /// Forgets every value and keyword (tests).
    static void Clear();
};

}  // namespace Engine

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GlMesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTexture.h"
#include "engine/render/GlVolumeTexture.h"

namespace Engine {

class Mesh;
class Shader;
class Texture2D;

/// The GL copies of meshes, textures and shader variants, made on first use, uploaded again when the
/// data's version moves, and released once the data itself is gone. Needs the renderer's GL context.
class GpuResources {
public:
    /// The uploaded mesh, current with `mesh`'s data.
    const GlMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    /// The uploaded texture, current with `texture`'s texels.
    const GlTexture& TextureFor(const std::shared_ptr<Texture2D>& texture);
    /// The texture's slices uploaded as a 3D texture (for `sampler3D` uniforms), current with its texels.
    const GlVolumeTexture& VolumeTextureFor(const std::shared_ptr<Texture2D>& texture);
    /// The compiled variant, or nullptr when it doesn't compile (the driver's message is logged once).
    const GlProgram* ProgramFor(const std::shared_ptr<Shader>& shader, std::uint32_t keywordMask);

    /// Hands the shader compiler's memory back to the driver when programs were built since the last
    /// call (a driver builds it again for the next compile). Called at the end of a frame: compiles come
    /// in bursts (a scene's start, a new material) and the compiler holds several megabytes between them.
    void ReleaseCompilerAfterBuilds();

    /// Releases the GL copies of data that no longer exists.
    void CollectUnused();
    /// Releases everything.
    void Clear();

    std::size_t MeshCount() const { return m_meshes.size(); }
    std::size_t TextureCount() const { return m_textures.size(); }
    std::size_t ProgramCount() const { return m_programs.size(); }
    /// Programs compiled (or tried) so far.
    std::size_t ProgramBuilds() const { return m_programBuilds; }

private:
    template <class Data, class Gl>
    struct Entry {
        std::weak_ptr<Data> data;
        std::unique_ptr<Gl> gl;
    };

    std::unordered_map<std::uint64_t, Entry<Mesh, GlMesh>> m_meshes;
    std::unordered_map<std::uint64_t, Entry<Texture2D, GlTexture>> m_textures;
    std::unordered_map<std::uint64_t, Entry<Texture2D, GlVolumeTexture>> m_volumes;
    /// Keyed by shader and keyword mask; a failed variant keeps a null program.
    std::unordered_map<std::uint64_t, std::unordered_map<std::uint32_t, Entry<Shader, GlProgram>>> m_programs;
    std::size_t m_programBuilds = 0;
    std::size_t m_buildsAtRelease = 0;
};

}  // namespace Engine

/*
 * Looks up GL objects for engine data by instance id, making them on demand. Meshes and both kinds
 * of texture go through one helper that compares versions on every request, while shader programs
 * are built once per keyword mask and not checked for changes. Entries hold the data weakly, so
 * the cache doesn't keep it alive and CollectUnused can drop entries whose data is gone.
 */
#include "engine/render/GpuResources.h"

#include <GLES3/gl3.h>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {

/// The cache entry's GL copy, made on first use and uploaded again when the data's version moves.
/// `uploaded` says whether this call uploaded it.
template <class Entries, class Data>
auto& CurrentCopy(Entries& entries, const std::shared_ptr<Data>& data, bool& uploaded)
{
    auto& entry = entries[data->InstanceId()];
    if (!entry.gl) {
        entry.gl = std::make_unique<typename decltype(entry.gl)::element_type>();
        entry.data = data;
    }
    // For a deferred mesh, Version() reads the waiting data first, so Upload gets the final
    // arrays.
    uploaded = entry.gl->UploadedVersion() != data->Version();
    if (uploaded) entry.gl->Upload(*data);
    return *entry.gl;
}

}  // namespace

const GlMesh& GpuResources::MeshFor(const std::shared_ptr<Mesh>& mesh)
{
    bool uploaded = false;
    return CurrentCopy(m_meshes, mesh, uploaded);
}

const GlTexture& GpuResources::TextureFor(const std::shared_ptr<Texture2D>& texture)
{
    bool uploaded = false;
    const auto& gl = CurrentCopy(m_textures, texture, uploaded);
    // The driver holds its own copy: texels that can be read again from their file need not stay.
    if (uploaded) texture->ReleasePixels();
    return gl;
}

const GlVolumeTexture& GpuResources::VolumeTextureFor(const std::shared_ptr<Texture2D>& texture)
{
    bool uploaded = false;
    const auto& gl = CurrentCopy(m_volumes, texture, uploaded);
    if (uploaded) texture->ReleasePixels();  // as for 2D textures: the driver has the texels
    return gl;
}

const GlProgram* GpuResources::ProgramFor(const std::shared_ptr<Shader>& shader, std::uint32_t keywordMask)
{
    auto& variants = m_programs[shader->InstanceId()];
    // A failed variant is found here too and returns null, so it is neither compiled nor logged
    // again.
    if (auto it = variants.find(keywordMask); it != variants.end()) return it->second.gl.get();
    auto& entry = variants[keywordMask];
    entry.data = shader;
    auto program = std::make_unique<GlProgram>();
    // Failed builds count too, so ReleaseCompilerAfterBuilds acts after them as well.
    ++m_programBuilds;
    std::string error;
    if (program->Build(*shader, keywordMask, error)) {
        entry.gl = std::move(program);
    } else {
        std::string keywords;
        // Bit i of the mask stands for keyword i: with keywords A, B and C, mask 5 (bits 0 and 2)
        // is logged as "A C".
        for (std::size_t i = 0; i < shader->Keywords().size(); ++i)
            if (keywordMask & (1u << i)) keywords += (keywords.empty() ? "" : " ") + shader->Keywords()[i];
        Log::Error(keywords.empty() ? ContentText("Shader {} doesn't compile: {}", shader->Name(), error)
                                    : ContentText("Shader {} ({}) doesn't compile: {}", shader->Name(), keywords, error));
    }
    return entry.gl.get();
}

void GpuResources::ReleaseCompilerAfterBuilds()
{
    if (m_programBuilds == m_buildsAtRelease) return;
    m_buildsAtRelease = m_programBuilds;
    glReleaseShaderCompiler();
}

void GpuResources::CollectUnused()
{
    std::erase_if(m_meshes, [](const auto& pair) { return pair.second.data.expired(); });
    std::erase_if(m_textures, [](const auto& pair) { return pair.second.data.expired(); });
    std::erase_if(m_volumes, [](const auto& pair) { return pair.second.data.expired(); });
    // All variants under one id were made from the same shader, so the first entry speaks for the
    // rest. The empty check must come first because begin() of an empty map can't be dereferenced.
    std::erase_if(m_programs, [](const auto& pair) {
        return pair.second.empty() || pair.second.begin()->second.data.expired();
    });
}

void GpuResources::Clear()
{
    m_meshes.clear();
    m_textures.clear();
    m_volumes.clear();
    m_programs.clear();
}

}  // namespace Engine

#include "engine/render/GpuResources.h"

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

const GlMesh& GpuResources::MeshFor(const std::shared_ptr<Mesh>& mesh)
{
    auto& entry = m_meshes[mesh->InstanceId()];
    if (!entry.gl) {
        entry.gl = std::make_unique<GlMesh>();
        entry.data = mesh;
    }
    if (entry.gl->UploadedVersion() != mesh->Version()) entry.gl->Upload(*mesh);
    return *entry.gl;
}

const GlTexture& GpuResources::TextureFor(const std::shared_ptr<Texture2D>& texture)
{
    auto& entry = m_textures[texture->InstanceId()];
    if (!entry.gl) {
        entry.gl = std::make_unique<GlTexture>();
        entry.data = texture;
    }
    if (entry.gl->UploadedVersion() != texture->Version()) {
        entry.gl->Upload(*texture);
        // The driver holds its own copy: texels that can be read again from their file need not stay.
        texture->ReleasePixels();
    }
    return *entry.gl;
}

const GlVolumeTexture& GpuResources::VolumeTextureFor(const std::shared_ptr<Texture2D>& texture)
{
    auto& entry = m_volumes[texture->InstanceId()];
    if (!entry.gl) {
        entry.gl = std::make_unique<GlVolumeTexture>();
        entry.data = texture;
    }
    if (entry.gl->UploadedVersion() != texture->Version()) {
        entry.gl->Upload(*texture);
        texture->ReleasePixels();  // as for 2D textures: the driver has the texels
    }
    return *entry.gl;
}

const GlProgram* GpuResources::ProgramFor(const std::shared_ptr<Shader>& shader, std::uint32_t keywordMask)
{
    auto& variants = m_programs[shader->InstanceId()];
    if (auto it = variants.find(keywordMask); it != variants.end()) return it->second.gl.get();
    auto& entry = variants[keywordMask];
    entry.data = shader;
    auto program = std::make_unique<GlProgram>();
    std::string error;
    if (program->Build(*shader, keywordMask, error)) {
        entry.gl = std::move(program);
    } else {
        std::string keywords;
        for (std::size_t i = 0; i < shader->Keywords().size(); ++i)
            if (keywordMask & (1u << i)) keywords += (keywords.empty() ? "" : " ") + shader->Keywords()[i];
        Log::Error(keywords.empty() ? ContentText("Shader {} doesn't compile: {}", shader->Name(), error)
                                    : ContentText("Shader {} ({}) doesn't compile: {}", shader->Name(), keywords, error));
    }
    return entry.gl.get();
}

void GpuResources::CollectUnused()
{
    std::erase_if(m_meshes, [](const auto& pair) { return pair.second.data.expired(); });
    std::erase_if(m_textures, [](const auto& pair) { return pair.second.data.expired(); });
    std::erase_if(m_volumes, [](const auto& pair) { return pair.second.data.expired(); });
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

/*
 * Builds one shader variant into a linked GL program and finds out which uniforms it takes. Build
 * compiles both stages, links them with fixed attribute locations, then sorts the active uniforms:
 * the built-in ones go into a table indexed by Builtin, the rest into a list with property id,
 * location and texture unit. A failure at one of the steps releases what was made so far and puts
 * the driver's log into the error.
 */
#include "engine/render/GlProgram.h"

#include <cstring>

#include <GLES3/gl3.h>

#include "engine/reflect/ContentReport.h"
#include "engine/render/Shader.h"

namespace Engine {
namespace {

// The order must match the Builtin enum, as Build stores the location of name b in m_builtins[b].
constexpr const char* BuiltinNames[GlProgram::BuiltinCount] = {
    "_ObjectToWorld", "_WorldToObject", "_MatrixV", "_MatrixP", "_MatrixVP", "_MatrixInvVP", "_MatrixMVP",
    "_WorldSpaceCameraPos", "_Time", "_ScreenParams", "_ProjectionParams", "_LightDirection", "_LightColor",
    "_AmbientColor"};

GLuint Compile(GLenum stage, const std::string& source, std::string& error)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. With no log it is 0, and the one-byte string is
    // trimmed to empty below.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    error = ContentText("{} stage: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram()
{
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::Build(const Shader& shader, std::uint32_t keywordMask, std::string& error)
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, shader.StageSource(Shader::Stage::Vertex, keywordMask), error);
    if (!vertex) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, shader.StageSource(Shader::Stage::Fragment, keywordMask), error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // Attribute locations take effect at linking, so they must be bound before it. They match the
    // ones GlMesh sets up, which lets a mesh's vertex array serve different programs.
    glBindAttribLocation(m_program, Position, "a_Position");
    glBindAttribLocation(m_program, Normal, "a_Normal");
    glBindAttribLocation(m_program, VertexColor, "a_Color");
    for (unsigned i = 0; i < 4; ++i) glBindAttribLocation(m_program, TexCoord0 + i, ("a_TexCoord" + std::to_string(i)).c_str());
    glLinkProgram(m_program);
    // An attached shader is only marked here and goes away with the program, so this serves both
    // the linked and the failed case.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(m_program, length, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        error = ContentText("link: {}", log);
        glDeleteProgram(m_program);
        m_program = 0;
        return false;
    }

    // A built-in the program doesn't use gets -1, a location glUniform calls ignore.
    for (int b = 0; b < BuiltinCount; ++b) m_builtins[b] = glGetUniformLocation(m_program, BuiltinNames[b]);
    // glUniform1i writes to the program in use, so it has to be current while the samplers get
    // their units.
    glUseProgram(m_program);
    GLint count = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string uniformName(name, static_cast<std::size_t>(length));
        // GL reports an array as "name[0]"; the property is looked up under the plain "name".
        if (auto bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
        bool builtin = false;
        for (const char* b : BuiltinNames) builtin = builtin || uniformName == b;
        if (builtin) continue;
        Uniform u;
        u.propertyId = Shader::PropertyToID(uniformName);
        u.location = glGetUniformLocation(m_program, uniformName.c_str());
        u.type = type;
        // Samplers get units 0, 1, 2 and so on in the order GL lists them. The unit is set once
        // here, so a draw only has to bind the texture to it.
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_3D) {
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
        }
        // Uniforms inside a uniform block have no location and are left out.
        if (u.location >= 0) m_uniforms.push_back(u);
    }
    glUseProgram(0);
    return true;
}

}  // namespace Engine

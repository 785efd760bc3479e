/*
 * Turns shader sources, meshes and images into GL objects and keeps the ids the passes draw with.
 * Meshes are brought up to date in one sweep by Sync(), which compares revisions, while textures
 * are uploaded one by one when For() first meets their id. Sync() sets vertex attributes 0 and 1
 * in each mesh's vertex array, and PointInstances() adds the model matrix at 2 to 5, so shaders
 * and both functions must agree on these locations.
 */
#include "engine/render/internal/gl_resources.h"

#include <array>
#include <cstddef>
#include <cstring>

#include <glm/mat4x4.hpp>

#include "engine/render/font.h"
#include "engine/render/mesh_data.h"

namespace engine::gl {
namespace {

// Returns 0 on failure with the driver's log in `error`, which must not be null. A version line is
// noticed only at the very first character of the source; after a leading blank line it would stay
// in and clash with the prelude's.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    // The version line is the build's (kShaderPrelude); one that a source brings anyway gives way to it.
    if (std::strncmp(source, "#version", 8) == 0)
        if (const char* next = std::strchr(source, '\n')) source = next + 1;
    // GL joins the two strings with nothing between them, so the prelude has to end its own last
    // line.
    const char* parts[] = {kShaderPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Expects w * h bytes for GL_RED and four times that for GL_RGBA. The new texture stays bound to
// the active unit, replacing what was there.
GLuint MakeTexture(int w, int h, GLenum format, const void* pixels, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 pixels wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // GL's default minifying filter wants mipmaps, and a texture lacking them would count as
    // incomplete, so the plain filter is set explicitly in that case.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it when the program goes, so the failure
    // path below needs to delete just the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("shader program does not link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GpuMeshes::~GpuMeshes() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
}

// Uploads a mesh only when its revision differs from the one last sent. The GL names are made once
// and kept, so a changed mesh gets new contents under the same vertex array.
void GpuMeshes::Sync() {
    if (meshes_.size() < Meshes::Count()) meshes_.resize(Meshes::Count());
    for (std::size_t id = 0; id < meshes_.size(); ++id) {
        GpuMesh& m = meshes_[id];
        const auto revision = Meshes::RevisionOf(static_cast<MeshId>(id));
        if (m.revision == revision) continue;
        const MeshData& data = Meshes::Get(static_cast<MeshId>(id));
        if (!m.vao) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
        }
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        // The index buffer binding is stored in the bound vertex array, so this must come while
        // m.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.revision = revision;
    }
    // Unbinding keeps a later index buffer binding from altering the last mesh's vertex array.
    glBindVertexArray(0);
}

GpuTextures::~GpuTextures() {
    for (GLuint& id : ids_) glDeleteTextures(1, &id);
}

void GpuTextures::CreateBuiltins() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // White has to go in first, because the missing-font case below already reads its slot.
    ids_.push_back(MakeTexture(1, 1, GL_RGBA, white, false));
    const Font* font = Font::Default();
    ids_.push_back(
        font ? MakeTexture(font->atlasWidth(), font->atlasHeight(), GL_RED, font->atlas().data(), true)
             : ids_[kWhiteTexture]);
}

// Needs CreateBuiltins() to have run, since white is the answer for an unknown id. A first request
// uploads and so changes the texture binding; bind the returned id afterwards.
GLuint GpuTextures::For(TextureId id) {
    // New slots hold 0, meaning not uploaded yet. With 2 slots, 4 registered textures and id 5,
    // the table grows to 4 and the next check returns white.
    if (id >= ids_.size()) ids_.resize(Textures::Count());
    if (id >= ids_.size()) return ids_[kWhiteTexture];
    if (!ids_[id]) {
        const PixelImage* image = Textures::Get(id);
        // A missing image stores white's id in the slot, so later calls return white without
        // asking again.
        ids_[id] = image ? MakeTexture(image->width, image->height, GL_RGBA, image->rgba.data(), true)
                         : ids_[kWhiteTexture];
    }
    return ids_[id];
}

// Works on whichever vertex array is bound, so bind the mesh's first. A matrix takes four
// attribute slots, one per column. For `first` = 3 the base is 3 * 64 = 192 bytes, and column 2
// starts at 192 + 32 = 224.
void PointInstances(GLuint buffer, std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto base = static_cast<std::size_t>(first) * sizeof(glm::mat4);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(base + c * sizeof(glm::vec4)));
        // A divisor of 1 moves to the next matrix per instance; without it each vertex would read
        // a different one.
        glVertexAttribDivisor(2 + c, 1);
    }
}

}  // namespace engine::gl

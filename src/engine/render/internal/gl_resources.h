#pragma once
// What the GL renderer's passes share: building a program, the meshes and textures on the GPU, and
// the instance buffer's matrices pointed at by a mesh's vertex array. Needs a current GL context.
#include "engine/render/gl_api.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/meshes.h"
#include "engine/render/internal/textures.h"

namespace engine::gl {

// A linked program from two GLSL sources; 0 with the compiler's or linker's log in `error`.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string* error);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
};

// The mesh library on the GPU, by mesh id; Sync uploads what is new or changed since the last frame.
class GpuMeshes {
  public:
    ~GpuMeshes();
    void Sync();
    const GpuMesh& operator[](MeshId id) const { return meshes_[id]; }

  private:
    std::vector<GpuMesh> meshes_;
};

// The texture library on the GPU, by texture id, each uploaded when first drawn; the white texture
// and the default font's atlas come first.
class GpuTextures {
  public:
    ~GpuTextures();
    void CreateBuiltins();
    GLuint For(TextureId id);

  private:
    std::vector<GLuint> ids_;
};

// Points the per-instance matrix attributes (2..5) of the bound VAO at `first` in the instance buffer.
void PointInstances(GLuint buffer, std::uint32_t first);

}  // namespace engine::gl

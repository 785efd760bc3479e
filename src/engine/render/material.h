#pragma once
// Materials are shared assets: renderers hold pointers to them in their materials arrays, and the
// renderer groups draws by a material's id. Materials live for the whole run in one library, so a
// pointer taken once stays valid; swapping a renderer's slot (the death look) is a pointer change.
//
//   const engine::Material* grey = engine::Materials::Find("dead");
//   auto mats = renderer.sharedMaterials(); mats[0] = grey; renderer.setSharedMaterials(mats);
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};     // base colour (linear), alpha unused by the opaque pass
    glm::vec3 emission{0.0f};  // added after lighting, so emissive parts glow in shadow too
    std::uint16_t id = 0;      // dense index given by the library, the batching key
};

class Materials {
  public:
    // The material of that name, or null.
    static const Material* Find(std::string_view name);
    // Adds a material, or updates the colours of the one already named so (pointers stay valid).
    static const Material* Define(std::string_view name, glm::vec4 color,
                                  glm::vec3 emission = glm::vec3(0.0f));
    static const Material* Get(std::uint16_t id);
    static std::size_t Count();
    // The material drawn where a renderer has no usable slot: plain light grey.
    static const Material* Default();
    // Reads {"name": {"color": [r,g,b(,a)], "emission": [r,g,b]}, ...}; on error returns false and
    // fills `error` with the file and the entry at fault, defining nothing from that file.
    static bool LoadFile(const std::string& path, std::string* error);
};

}  // namespace engine

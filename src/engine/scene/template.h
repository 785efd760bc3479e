#pragma once
// A template (an object tree ready to copy): what content/templates/NAME.json compiles to, and what a
// scene file compiles to before it is built. Obtain templates from Content (or by a const Template*
// field in a data file) and hand them to Scene::Instantiate; the contents are for the loader.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/field_codec.h"

namespace engine {

struct TypeInfo;

class Template {
  public:
    struct Object {
        std::string name;
        int parent = -1;  // index in objects, -1 for a root
        bool active = true;
        int layer = 0;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
    };
    struct Component {
        int object = 0;
        const TypeInfo* type = nullptr;
        std::unique_ptr<Behaviour> prototype;  // fields as the file sets them
    };
    struct Reference {
        int component = 0;
        std::ptrdiff_t offset = 0;  // of the field from the Behaviour base
        int element = -1;
        AssignRefFn assign = nullptr;
        int target = 0;  // object index
    };

    Template() = default;
    Template(Template&&) = default;
    Template& operator=(Template&&) = default;

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const std::vector<Object>& objects() const { return objects_; }
    const std::vector<Component>& components() const { return components_; }
    const std::vector<Reference>& references() const { return references_; }

  private:
    friend class TemplateCompiler;
    friend class Content;
    std::string name_;
    std::string file_;
    std::vector<Object> objects_;  // parents before children
    std::vector<Component> components_;
    std::vector<Reference> references_;
};

}  // namespace engine

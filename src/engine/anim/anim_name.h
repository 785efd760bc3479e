#pragma once
// Interned names of animator parameters and animation events. Names are compared by id in the
// frame; strings are only touched when a controller is loaded or a caller sets a parameter by name.
//
//   static const engine::AnimName kRun = engine::AnimName::Intern("run");
//   animator.SetBool(kRun, true);          // no hashing of the string per call
#include <string>
#include <string_view>

namespace engine {

class AnimName {
  public:
    constexpr AnimName() = default;
    // The id of `text`, adding it to the table the first time.
    static AnimName Intern(std::string_view text);
    // The id of `text` if it was ever interned; an invalid name otherwise. Never allocates.
    static AnimName Find(std::string_view text);

    bool valid() const { return id_ >= 0; }
    int id() const { return id_; }
    const std::string& text() const;
    // How many names exist; every valid id is below it.
    static int Count();

    friend bool operator==(AnimName a, AnimName b) = default;

  private:
    explicit constexpr AnimName(int id) : id_(id) {}
    int id_ = -1;
};

}  // namespace engine

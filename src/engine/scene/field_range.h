#pragma once
// The values a field may take in data files, both ends included, declared where the field is
// registered so that an absurd value is refused at load with the bounds named:
//
//   r.Add<PlayerView>("PlayerView").Field("periodSpawnBot", &PlayerView::periodSpawnBot,
//   Range(0.05f, 60.0f));
//
// For a vector field the range holds for each of its components.
#include <sstream>
#include <string>

#include <glm/fwd.hpp>

namespace engine {

template <class T>
struct Range {
    T min;
    T max;

    constexpr Range(T lowest, T highest) : min(lowest), max(highest) {}

    // "" when the value lies in the range, else the message for the data file.
    template <class V>
    std::string Check(const V& value) const {
        if (value >= min && value <= max) return "";
        return Text(value) + OutOfRange();
    }
    template <glm::length_t N, class V, glm::qualifier Q>
    std::string Check(const glm::vec<N, V, Q>& value) const {
        for (glm::length_t i = 0; i < N; ++i)
            if (std::string why = Check(value[i]); !why.empty())
                return "item " + std::to_string(i) + ": " + why;
        return "";
    }

    // What follows a value that lies outside: " is out of range: it must lie in 1 .. 1000".
    std::string OutOfRange() const {
        return " is out of range: it must lie in " + Text(min) + " .. " + Text(max);
    }

  private:
    template <class V>
    static std::string Text(const V& v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
};

}  // namespace engine

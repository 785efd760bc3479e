#pragma once
// How a line of text sits in its box, for the renderer's text and the UI's labels alike.
namespace engine {

enum class TextAlign { Left, Center, Right };

}  // namespace engine

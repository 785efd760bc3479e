/*
 * Polls the content folder once a frame and, on a change, builds the playing scene a second time
 * on the side to learn whether it still loads. Look does both: a pass has the scene manager load
 * the scene again by name, a failure fills problems_. The draw callback reads that same list, so
 * clearing it takes the panel away. Attach must come first, as it sets scenes_ and registers both
 * callbacks.
 */
#include "app/content_watch.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"

namespace app {
namespace {

constexpr float kText = 18, kLine = 24, kMargin = 12;
constexpr std::size_t kShown = 14;  // lines on screen; the log has every problem whole

// The problems broken into lines no wider than `width` at the panel's text size.
std::vector<std::string> Lines(const std::vector<std::string>& problems, float width) {
    const engine::Font* font = engine::Font::Default();
    std::vector<std::string> lines;
    for (const std::string& problem : problems) {
        // Without a font nothing can be measured, so each problem stays one line.
        if (!font) {
            lines.push_back(problem);
            continue;
        }
        for (std::string& l : font->Wrap(problem, width, kText, "    ")) lines.push_back(std::move(l));
    }
    return lines;
}

// The problems over the top of the screen.
void DrawProblems(const std::vector<std::string>& problems, engine::DrawList& list) {
    if (problems.empty()) return;
    const glm::vec2 screen = engine::Input::screenSize();
    // Text keeps two margins from each side of the screen, hence four: 1280 pixels leave 1232.
    std::vector<std::string> lines = Lines(problems, screen.x - 4 * kMargin);
    // Twenty lines become 14 with the last overwritten by the dots, so 13 still carry text.
    if (lines.size() > kShown) lines.resize(kShown), lines.back() = "...";
    // The extra row is the heading: 14 lines give 24 * 15 + 24 = 384 pixels.
    const float height = kLine * static_cast<float>(lines.size() + 1) + kMargin * 2;
    list.ui.Rect({{kMargin, kMargin}, {screen.x - kMargin, kMargin + height}}, {0.08f, 0.03f, 0.03f, 0.96f}, 8);
    auto line = [&](const std::string& text, std::size_t row, glm::vec4 color) {
        const float y = kMargin * 2 + kLine * static_cast<float>(row);
        list.ui.Text(text, {{kMargin * 2, y}, {screen.x - kMargin * 2, y + kLine}}, kText, color);
    };
    line(std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems") +
             " in the content: the last good scene plays on",
         0, {1.0f, 0.55f, 0.5f, 1.0f});
    for (std::size_t i = 0; i < lines.size(); ++i) line(lines[i], i + 1, {1, 1, 1, 1});
}

}  // namespace

ContentWatch::ContentWatch(engine::Content& content, engine::SceneManager::Builder build)
    : content_(content), build_(std::move(build)), watch_(content.root()) {}

ContentWatch::~ContentWatch() {
    // The callback holds this, so it must not outlive the object; 0 means Attach never ran.
    if (drawSource_) engine::Graphics::RemoveSource(drawSource_);
}

void ContentWatch::Attach(engine::FrameLoop& loop, engine::SceneManager& scenes) {
    scenes_ = &scenes;
    clock_ = engine::Clock();
    loop.Add(engine::Phase::EndOfFrame, "content watch", [this] { Look(); });
    drawSource_ = engine::Graphics::AddSource("content watch", [this](engine::DrawList& list) {
        DrawProblems(problems_, list);
    });
}

void ContentWatch::Look() {
    seconds_ += clock_.Lap();
    if (!watch_.Poll(seconds_) || !scenes_->scene()) return;
    const std::string name = scenes_->scene()->name();
    std::string files;
    for (const std::string& f : watch_.changed()) files += (files.empty() ? "" : ", ") + f;
    // Built aside as the game would load it; the scene that plays is not touched unless this passes.
    content_.ForgetTemplates();
    engine::Scene candidate(name, &content_.registry());
    candidate.BeginBatch();
    engine::LoadErrors errors;
    const bool ok = build_(name, candidate, errors);
    // Emptied before the outcome is acted on: a pass leaves no panel, a failure only its own
    // problems.
    problems_.clear();
    if (ok) {
        engine::Log::Info("Watch| " + files + " changed: scene \"" + name + "\" reloaded");
        scenes_->LoadScene(name);
        return;
    }
    engine::Log::Error("Watch| " + files + " changed: scene \"" + name + "\" fails its checks; it plays on as it was");
    const std::string root = content_.root().string() + "/";
    for (const engine::LoadError& e : errors) {
        // On screen the files are named inside the content folder, to leave room for the problem.
        std::string problem = e.ToString();
        if (problem.starts_with(root)) problem.erase(0, root.size());
        problems_.push_back(std::move(problem));
        engine::Log::Error("Watch| " + e.ToString());
    }
    // DrawProblems draws nothing for an empty list, so a build that fails without listing an error
    // still needs one line.
    if (problems_.empty()) problems_.push_back("scene \"" + name + "\" cannot be built");
}

}  // namespace app

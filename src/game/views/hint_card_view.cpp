/*
 * Puts one hint text at a time on the card and takes it down after a countdown in real time. Show
 * fills left_, Update runs it out, and showing() reads it, so a second hint is refused, not
 * queued, until the first has gone.
 */
#include "game/views/hint_card_view.h"

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace client {
namespace {
UI_HintCardView* g_current = nullptr;
}  // namespace

UI_HintCardView* UI_HintCardView::Current() {
    return g_current;
}

void UI_HintCardView::Awake() {
    g_current = this;
}

void UI_HintCardView::OnDestroy() {
    // Another card may have registered since; its pointer must survive this one's end.
    if (g_current == this) g_current = nullptr;
}

void UI_HintCardView::Start() {
    if (card) card->SetActive(false);
}

const std::string& UI_HintCardView::TextFor(std::string_view hint) const {
    static const std::string kNone;
    if (hint == "ranged") return rangedText;
    if (hint == "brute") return bruteText;
    if (hint == "attackFly") return attackFlyText;
    if (hint == "super") return superText;
    return kNone;
}

bool UI_HintCardView::Show(std::string_view hint) {
    const std::string& text = TextFor(hint);
    if (showing() || text.empty()) return false;
    if (label) label->text = text;
    if (card) card->SetActive(true);
    left_ = showSeconds;
    return true;
}

void UI_HintCardView::Update() {
    if (left_ <= 0.0f) return;
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0.0f && card) card->SetActive(false);
}

}  // namespace client

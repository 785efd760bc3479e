#pragma once
// The player's settings: sound, music, camera shake, and the hint cards already shown. They live in
// settings.json in the data folder, apart from the save (a settings file lost or broken costs no
// progress). A missing or broken file means the defaults, with the problem logged once; writes
// replace the file whole, so a crash never leaves half of one.
//
//   Settings& s = Settings::Current();   // read from the data folder when first asked for
//   s.music = false;  s.Save();
#include <string>
#include <string_view>
#include <vector>

namespace client {

struct Settings {
    static constexpr std::string_view kFileName = "settings.json";

    bool sound = true;
    bool music = true;
    bool cameraShake = true;
    std::vector<std::string> hintsSeen;  // names of the hint cards shown once already

    bool HintSeen(std::string_view hint) const;
    // Notes the hint as shown; false when it was already.
    bool MarkHintSeen(std::string_view hint);

    // The settings in `text`; the defaults for anything missing or of the wrong kind, with what was
    // wrong in `problem` (empty when the text was whole).
    static Settings FromJson(std::string_view text, std::string& problem);
    std::string ToJson() const;

    // The file in the data folder.
    static std::string Path();
    // Reads the file; the defaults when it is missing, or broken (logged, naming the file).
    static Settings Load();
    // Writes the file; false, logged, when it cannot be written (the game plays on).
    bool Save() const;

    // The settings of this run, loaded from the data folder when first asked for.
    static Settings& Current();
    // Forgets them, so that the next Current() reads the file again (a new data folder, tests).
    static void Forget();

    bool operator==(const Settings&) const = default;
};

// Hands the switches to the engine: the effects' sound, the music loop and the camera shake. The one
// place a setting reaches what it switches.
void ApplySettings(const Settings& settings);

}  // namespace client

// The data folder comes from one place: the app's flag, then ECHO_ARMY_DATA_DIR, then
// $XDG_DATA_HOME/echo-army, then ~/.local/share/echo-army.
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Sets or clears an environment variable for the life of the guard.
class EnvVar {
  public:
    // Only the pointer to the name is kept, so the name must outlive the guard; the string
    // literals used here do.
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string before the variable changes, because setenv and unsetenv may
        // invalidate what getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// For the three variables, nullopt means unset and "" means set but empty; the two reach the
// environment differently yet must resolve alike.
struct Case {
    const char* what;
    std::optional<std::string> flag, own, xdg, home;
    std::string expected;
};

TEST(DataFolder, ResolvesFlagThenOwnVariableThenXdgThenHome) {
    // Two rows end in a slash: "/own/dir/" must come back as "/own/dir", and "/home/p/" must not
    // give a double slash.
    const Case cases[] = {
        {"flag wins over everything", "/flag/dir", "/own", "/xdg", "/home/p", "/flag/dir"},
        {"own variable over XDG", std::nullopt, "/own/dir/", "/xdg", "/home/p", "/own/dir"},
        {"XDG data home", std::nullopt, std::nullopt, "/xdg/data", "/home/p", "/xdg/data/echo-army"},
        {"empty variables are unset", std::nullopt, "", "", "/home/p", "/home/p/.local/share/echo-army"},
        {"relative XDG is ignored", std::nullopt, std::nullopt, "rel/data", "/home/p",
         "/home/p/.local/share/echo-army"},
        {"home default", std::nullopt, std::nullopt, std::nullopt, "/home/p/",
         "/home/p/.local/share/echo-army"},
    };
    for (const Case& c : cases) {
        // The guards live for one pass of the loop, so Path is read while they are in force and
        // the next case starts from the restored environment.
        EnvVar own("ECHO_ARMY_DATA_DIR", c.own), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        if (c.flag)
            engine::DataFolder::Set(*c.flag);
        else
            engine::DataFolder::Reset();
        EXPECT_EQ(engine::DataFolder::Path(), c.expected) << c.what;
    }
    // The flag is shared by the whole process and must not leak into other tests, whichever case
    // runs last.
    engine::DataFolder::Reset();
}

TEST(DataFolder, RejectsAnEmptyFolderName) {
    // Unlike an empty environment variable, which falls through to the next source, an empty flag
    // is an error.
    EXPECT_THROW(engine::DataFolder::Set(""), std::invalid_argument);
}

}  // namespace

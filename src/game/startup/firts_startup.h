#pragma once
// The first scene's world: only the level loader, which loads the scene of the saved level in the
// first frame (that replaces the first scene).
#include <string>
#include <vector>

#include "game/data/config.h"
#include "game/startup/world_startup.h"

namespace client {

class FirtsStartup : public WorldStartup {
  public:
    Config* config = nullptr;

    FirtsStartup() : WorldStartup("FirtsStartup") {}
    FirtsStartup(const FirtsStartup& other) : WorldStartup(other), config(other.config) {}

    std::vector<std::string> Problems() const;

  protected:
    void Start() override;
};

}  // namespace client

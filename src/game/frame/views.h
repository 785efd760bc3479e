#pragma once
// Every view of the game: the engine behaviours on characters, the HUD and the scene that bridge
// scene objects and the world.
#include "game/frame/bot_eye_area_view.h"
#include "game/frame/bot_view.h"
#include "game/frame/character_animator_events.h"
#include "game/frame/character_root_motion.h"
#include "game/frame/character_view.h"
#include "game/frame/health_bar_view.h"
#include "game/frame/hud_views.h"
#include "game/frame/player_clone_view.h"
#include "game/frame/player_view.h"
#include "game/frame/scene_data.h"

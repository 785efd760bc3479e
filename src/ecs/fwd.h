#pragma once
// The ECS's names for a header that only keeps or passes them (an entity handle in a component, a
// world or a schedule by pointer). A file that calls into them includes "ecs/ecs.h".
namespace ecs {

class World;
class System;
class Systems;
struct Entity;
template <class... T>
struct Inc;
template <class... T>
struct Exc;

}  // namespace ecs

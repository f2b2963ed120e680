#pragma once

namespace vk {

class Scene;

// The bench's full bank: queues long enough for a crowd, and the crowd kept at its size (the
// turned away and the served walk out, new ones come in by the spawner's own call).
void LengthenQueues(Scene& scene, int spotsPerQueue);
// Spawns customers until `crowd` are in the scene; returns how many there are.
int TopUpCustomers(Scene& scene, int crowd);

}  // namespace vk

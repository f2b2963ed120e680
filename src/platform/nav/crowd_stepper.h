#pragma once

#include <memory>
#include <vector>

#include "platform/base/worker_pool.h"
#include "platform/nav/detour_handles.h"
#include "platform/nav/standing_memo.h"
#include "platform/nav/valid_polys.h"

class dtCrowd;
class dtNavMesh;
struct dtCrowdAgent;

namespace vk {

// One step of a DetourCrowd, as the library's own update takes it, with the work each agent
// does on its own (its walls and neighbours, corners, steering, avoidance sampling and its move
// along the mesh) shared out over a few threads. Each agent's arithmetic is the library's, in
// the library's order, and no pass reads what another agent writes in the same pass, so the
// crowd ends every step bit for bit as the library's update leaves it, whatever the threads.
class CrowdStepper {
  public:
    CrowdStepper();
    ~CrowdStepper();
    CrowdStepper(const CrowdStepper&) = delete;
    CrowdStepper& operator=(const CrowdStepper&) = delete;

    // Threads to share the agents over, counting the caller's; 1 steps on the caller alone.
    void SetThreads(int threads);
    int threads() const { return pool_ ? pool_->threads() : 1; }

    // False when the scratch queries could not be made (then nothing moved).
    bool Step(dtCrowd& crowd, float dt);
    // Passes shared out over the threads so far.
    long sharedPasses() const { return sharedPasses_; }
    // Answers a standing walker was given again rather than asked anew, so far.
    long memoHits() const;
    // Drops every kept answer: the mesh or the crowd they were worked out on is gone.
    void Forget();

    // A pass over fewer agents with avoidance on than this runs on the calling thread alone:
    // sharing out a handful costs more than it saves. The lighter passes (walls, corners and
    // steering; the move along the mesh) need kLightPassShare times as many agents.
    static constexpr int kMinSharedAgents = 12;
    static constexpr int kLightPassShare = 3;

  private:
    struct Scratch;
    bool Prepare(const dtNavMesh* mesh, int slots);
    void Perceive(dtCrowd& crowd, int i, int slot);
    void Avoid(dtCrowd& crowd, int i, int slot);
    void Move(dtCrowd& crowd, int i, int slot);
    void Separate(int n);

    std::unique_ptr<WorkerPool> pool_;
    std::vector<std::unique_ptr<Scratch>> scratch_;
    const dtNavMesh* scratchMesh_ = nullptr;
    std::vector<dtCrowdAgent*> active_;
    std::vector<dtCrowdAgent*> checked_;
    ValidPolys validPolys_;
    dtCrowdAgent* base_ = nullptr;
    long sharedPasses_ = 0;
    // By crowd slot; each agent's own, so the shared passes keep to their agents.
    std::vector<StandingMemo> memo_;
    const dtCrowd* memoCrowd_ = nullptr;
    long forgottenHits_ = 0;
};

}  // namespace vk

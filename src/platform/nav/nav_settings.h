#pragma once

namespace vk {

// How the navigation mesh is voxelised and how far queries look. The agent size here is the
// size the mesh is carved for: walls keep agentRadius of clearance, ceilings below agentHeight
// shut an area, steps up to agentClimb are walked over.
struct NavBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;
    float maxSlopeDegrees = 45.0f;

    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    // Islands smaller than this (square metres) are dropped, so a gap under a desk does not
    // become a place an agent can be sent to.
    float minRegionArea = 1.0f;
    float mergeRegionArea = 9.0f;
    float maxEdgeLength = 12.0f;
    // In cells. Kept small: a looser outline cuts the corners of obstacles, eating into the
    // clearance agents keep from them.
    float maxSimplificationError = 0.6f;

    // Refuses a grid larger than this many cells on a side instead of allocating gigabytes.
    int maxGridCells = 4096;

    // How far an agent may stand from the mesh when it is placed, and how far a destination
    // may lie from it and still be snapped onto it.
    float placementSearchRadius = 2.0f;
    float destinationSearchRadius = 20.0f;
    // Metres each way of a first, small search for the nearest mesh point, which answers as the
    // whole radius would whenever it can tell; 0 searches the whole radius at once.
    float nearestFirstLook = 1.5f;

    // The most agents the crowd takes. It starts at crowdStartCapacity and doubles when full:
    // each crowd update walks every place it has, used or not.
    int maxAgents = 1024;
    int crowdStartCapacity = 64;
    // Neighbours and walls within radius * this factor steer an agent.
    float collisionQueryFactor = 12.0f;
    float pathOptimizationFactor = 30.0f;
    float separationWeight = 2.0f;
    // Long frames (a high time scale) are cut into steps of at most this many seconds, so
    // agents do not jump through each other.
    float maxStep = 1.0f / 30.0f;
    // Under a headless fast-forward (Services::crowdStepFrames above 1) the summed frames are
    // one step up to this long, and the avoidance looks at fewer velocities: other paths, less
    // time. Still short enough that nobody walks through anybody.
    float fastForwardMaxStep = 1.0f / 20.0f;
    int fastForwardAvoidanceDepth = 1;
    // A crowd of more than this many agents on the mesh (0: never) steers with a shallower
    // avoidance search (one level, as a fast-forward does): about a fifth less work a step for
    // a thousand. Paths differ from a full crowd's; the bank never comes near it (its queues and
    // doors hold tens, the 300-customer stress test stays below it).
    int largeCrowdAgents = 500;
    int largeCrowdAvoidanceDepth = 1;
};

}  // namespace vk
